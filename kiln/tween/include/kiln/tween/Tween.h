#pragma once
/// `Tween`: one change of a transform over a duration — its world position to a point, its
/// rotation to Euler angles (the short way) or its local scale to a uniform value. A tween
/// takes its start value when it starts playing, not when it is made, so tweens later in a
/// sequence start from where the earlier ones left the transform. It names its target weakly:
/// once the target is destroyed the tween reports it and never touches it.
/// Tweens are values: build them with `MoveTo`, `RotateTo`, `ScaleTo` and hand them to a
/// `Sequence`, which plays them.

#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"
#include "kiln/tween/Ease.h"

namespace kiln {

class Tween {
public:
    enum class Kind { Move, Rotate, Scale };

    Tween(Kind kind, Transform& target, Vec3 end, float duration);

    /// Sets the easing (chainable; `OutQuad` until set): `MoveTo(t, p, 1).SetEase(Ease::Linear)`.
    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }

    Kind GetKind() const { return kind; }
    Ease GetEase() const { return ease; }
    /// Seconds of game time; never negative.
    float Duration() const { return duration; }
    bool HasTarget() const { return static_cast<bool>(target); }

    /// Takes the target's current value as the start. False when the target is gone.
    bool Begin();
    /// Puts the target at `fraction` (0..1 of the duration, eased) of the way. False, touching
    /// nothing, when the target is gone.
    bool Apply(float fraction);

private:
    Kind kind;
    Ref<Transform> target;
    Vec3 end;  ///< position, Euler degrees or uniform scale (all three alike)
    Quat endRotation;  ///< the Euler end as a rotation
    float duration;
    Ease ease = Ease::OutQuad;
    Vec3 start{0, 0, 0};
    Quat startRotation = QuatIdentity;
};

/// Moves `target`'s world position to `position` in `duration` seconds.
Tween MoveTo(Transform& target, Vec3 position, float duration);
/// Turns `target` to the world rotation of `eulerDegrees` (z, then x, then y) in `duration`
/// seconds, along the shortest arc.
Tween RotateTo(Transform& target, Vec3 eulerDegrees, float duration);
/// Scales `target` (local scale) uniformly to `scale` in `duration` seconds.
Tween ScaleTo(Transform& target, float scale, float duration);

}  // namespace kiln
