/*
 * Keeps a capsule's radius, height and axis, and combines them with a world scale into the shape
 * that physics uses. The setters refuse values out of range, keep the old one and return false; an
 * accepted value is passed on through ShapeChanged. Reflect hands the fields to a visitor with no
 * check, so FieldProblem tests the same ranges again.
 */
#include "kiln/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/physics/Describe.h"

namespace kiln {
namespace {
constexpr float MinimumRadius = 1e-4f;
}

bool CapsuleCollider::SetRadius(float r) {
    // The finite test is needed as well: NaN <= 0 is false, so NaN would pass the range test
    // alone.
    if (!std::isfinite(r) || r <= 0) {
        Log::Error("CapsuleCollider on '{}': radius {} must be above 0 and finite; it keeps {}",
                   ObjectPath(Owner()), r, radius);
        return false;
    }
    radius = r;
    ShapeChanged();
    return true;
}

bool CapsuleCollider::SetHeight(float h) {
    if (!std::isfinite(h) || h < 0) {
        Log::Error("CapsuleCollider on '{}': height {} must be 0 or more and finite; it keeps {}",
                   ObjectPath(Owner()), h, height);
        return false;
    }
    height = h;
    ShapeChanged();
    return true;
}

void CapsuleCollider::SetDirection(CapsuleDirection d) {
    direction = d;
    ShapeChanged();
}

CollisionShape CapsuleCollider::ScaledShape(Vec3 scale) const {
    int axis = static_cast<int>(direction);
    Vec3 s = glm::abs(scale);
    float along = s[axis];
    // The round part takes the larger scale of the two other axes. With radius 0.5, height 2 and
    // scale (1, 3, 2) along Y, across is 2, r is 1 and length is 2 * 3 - 2 = 4.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(radius * across, MinimumRadius);
    // The height includes both caps; one below two radii leaves length 0, a sphere.
    float length = std::max(height * along - 2 * r, 0.0f);
    return CollisionShape::Capsule(r, length, axis);
}

std::string CapsuleCollider::FieldProblem() const {
    if (!std::isfinite(radius) || radius <= 0)
        return fmt::format("field 'radius' is {}: it must be above 0 and finite", radius);
    if (!std::isfinite(height) || height < 0)
        return fmt::format("field 'height' is {}: it must be 0 or more and finite", height);
    int d = static_cast<int>(direction);
    if (d < 0 || d > 2) return fmt::format("field 'direction' is {}: it must be X, Y or Z", d);
    return Super::FieldProblem();
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("direction", direction);
}

}  // namespace kiln
