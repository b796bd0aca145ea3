/*
 * Polls instead of subscribing: each late update compares the animator's trigger count with the
 * last one handled, and a difference plays the sound and starts the routines that move the pressed
 * transform and play the particle systems. Awake takes the starting count and the resting position
 * first, so triggers set before then cause no reaction.
 */
#include "game/authoring/AnimatorTriggerEffects.h"

#include "kiln/audio/Audio.h"

#include <algorithm>

#include "kiln/content/Fields.h"
#include "kiln/core/World.h"

void AnimatorTriggerEffects::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("animator", animator);
    v.Field("trigger", trigger);
    v.Field("press", press);
    v.Field("pressOffset", pressOffset);
    v.Field("pressDuration", pressDuration);
    v.Field("delay", delay);
    v.Field("fxs", fxs);
    v.Field("sound", sound);
}

void AnimatorTriggerEffects::Awake() {
    if (kiln::Transform* p = press.Get()) restingPosition = p->LocalPosition();
    if (kiln::Animator* a = animator.Get()) seen = a->TriggerCount(trigger);
}

void AnimatorTriggerEffects::LateUpdate() {
    kiln::Animator* a = animator.Get();
    if (!a) return;
    const int count = a->TriggerCount(trigger);
    // Any difference is handled once, so a trigger set three times between two late updates gives
    // a single reaction.
    if (count == seen) return;
    seen = count;
    GetWorld().Service<kiln::Audio>().Play(sound);
    if (press) {
        // The old press has to end first, or two routines would write the same position. Both
        // measure from the resting position taken in Awake, so starting over halfway causes no
        // drift.
        StopRoutine(pressing);
        pressing = StartRoutine(Press());
    }
    if (!fxs.empty()) StartRoutine(PlayFxs());
}

kiln::Routine AnimatorTriggerEffects::Press() {
    const double start = GetWorld().GetClock().Time();
    // The floor keeps a duration of zero or less from reaching the division below.
    const float duration = std::max(pressDuration, 1e-4f);
    for (;;) {
        kiln::Transform* p = press.Get();
        if (!p) co_return;
        const float f = static_cast<float>((GetWorld().GetClock().Time() - start) / duration);
        if (f >= 1) {
            p->SetLocalPosition(restingPosition);
            co_return;
        }
        // Down over the first half, back over the second.
        const float depth = f < 0.5f ? f * 2 : (1 - f) * 2;
        // With a duration of 0.3 s, 0.075 s gives f = 0.25 and 0.225 s gives f = 0.75; both are
        // half the offset.
        p->SetLocalPosition(restingPosition + pressOffset * depth);
        co_await kiln::NextFrame();
    }
}

kiln::Routine AnimatorTriggerEffects::PlayFxs() {
    if (delay > 0) co_await kiln::WaitSeconds(delay);
    for (const auto& fx : fxs)
        if (kiln::ParticleSystem* s = fx.Get()) {
            s->Stop();
            s->Play();
        }
}
