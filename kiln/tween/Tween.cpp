/*
 * Moves, turns or scales one transform between a start value, read by Begin, and an end value
 * fixed at construction. Begin must run before Apply, which blends the two by the eased fraction.
 * Both return false once the target is gone.
 */
#include "kiln/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace kiln {

// A negative, infinite or NaN duration becomes 0.
Tween::Tween(Kind k, Transform& t, Vec3 e, float d)
    : kind(k),
      target(&t),
      end(e),
      endRotation(Euler(e)),
      duration(std::isfinite(d) ? std::max(d, 0.0f) : 0.0f) {}

// Reading the start here, not at construction, lets a tween continue from wherever earlier ones
// left the target.
bool Tween::Begin() {
    Transform* t = target.Get();
    if (!t) return false;
    switch (kind) {
        case Kind::Move: start = t->Position(); break;
        case Kind::Rotate: startRotation = t->Rotation(); break;
        case Kind::Scale: start = t->LocalScale(); break;
    }
    return true;
}

bool Tween::Apply(float fraction) {
    Transform* t = target.Get();
    if (!t) return false;
    const float f = Evaluate(ease, fraction);
    switch (kind) {
        // At the end the exact value is set, without rounding from the blend.
        case Kind::Move: t->SetPosition(fraction >= 1 ? end : start + (end - start) * f); break;
        case Kind::Rotate: {
            // The shorter of the two arcs between the rotations.
            Quat to = glm::dot(startRotation, endRotation) < 0 ? -endRotation : endRotation;
            // Negating a quaternion keeps its rotation, so the sign only picks the path.
            t->SetRotation(fraction >= 1 ? endRotation : glm::normalize(glm::slerp(startRotation, to, f)));
            break;
        }
        case Kind::Scale: t->SetLocalScale(fraction >= 1 ? end : start + (end - start) * f); break;
    }
    return true;
}

Tween MoveTo(Transform& target, Vec3 position, float duration) {
    return Tween(Tween::Kind::Move, target, position, duration);
}

Tween RotateTo(Transform& target, Vec3 eulerDegrees, float duration) {
    return Tween(Tween::Kind::Rotate, target, eulerDegrees, duration);
}

Tween ScaleTo(Transform& target, float scale, float duration) {
    return Tween(Tween::Kind::Scale, target, Vec3(scale), duration);
}

}  // namespace kiln
