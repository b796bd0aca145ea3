/*
 * Gives a box collider its size, and its collision shape under a scale. SetSize refuses bad sizes
 * and keeps the old one, but a size set through Reflect skips that check, so FieldProblem tests it
 * again.
 */
#include "kiln/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/physics/Describe.h"

namespace kiln {
namespace {
// A box scaled down to nothing (a tween starting from scale 0) stays a tiny box.
constexpr float MinimumHalfExtent = 1e-4f;

bool SoundSize(Vec3 s) {
    return IsFinite(s) && s.x > 0 && s.y > 0 && s.z > 0;
}
}  // namespace

bool BoxCollider::SetSize(Vec3 newSize) {
    if (!SoundSize(newSize)) {
        Log::Error("BoxCollider on '{}': size {} must be above 0 and finite in every axis; it keeps {}",
                   ObjectPath(Owner()), Describe(newSize), Describe(size));
        return false;
    }
    size = newSize;
    ShapeChanged();
    return true;
}

CollisionShape BoxCollider::ScaledShape(Vec3 scale) const {
    // Mirroring scales are negative, hence the absolute value: size 2 at scale -1.5 gives a half
    // extent of 1.5, and scale 0 gives 0.0001.
    Vec3 half = glm::abs(size * scale) * 0.5f;
    return CollisionShape::Box(glm::max(half, Vec3(MinimumHalfExtent)));
}

std::string BoxCollider::FieldProblem() const {
    if (!SoundSize(size))
        return fmt::format("field 'size' is {}: every axis must be above 0 and finite", Describe(size));
    return Super::FieldProblem();
}

void BoxCollider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("size", size);
}

}  // namespace kiln
