#include "kiln/anim/ParticleHit.h"

#include "kiln/core/Transform.h"
#include "kiln/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace kiln {

std::optional<float> FirstTouch(const Collider& collider, Vec3 from, Vec3 to, float radius) {
    const Transform& t = collider.GetTransform();
    const CollisionShape shape = collider.ScaledShape(t.LossyScale());
    Vec3 half = shape.halfExtents;
    if (shape.kind == ShapeKind::Capsule) {
        half = Vec3(shape.radius);
        half[shape.axis] += shape.length * 0.5f;
    }
    half += Vec3(std::max(radius, 0.0f));

    // Into the collider's frame: centred on its centre, along its object's axes.
    const Quat toLocal = glm::inverse(t.Rotation());
    const Vec3 centre = t.TransformPoint(collider.Center());
    const Vec3 a = toLocal * (from - centre);
    const Vec3 d = toLocal * (to - from);

    // Slabs: the part of the step inside each pair of faces, narrowed axis by axis.
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d[i];
        float t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

}  // namespace kiln
