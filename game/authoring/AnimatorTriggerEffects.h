#pragma once

#include <string>
#include <vector>

#include "kiln/anim/Animator.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/audio/SoundEffect.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/Transform.h"

/// `AnimatorTriggerEffects`: level glue that shows what an animator trigger stands for, in
/// place of an animation clip. Each time `trigger` is set on `animator` (seen in the late
/// update of that frame), `press` moves by `pressOffset` (in its parent's space) and back,
/// linearly, over `pressDuration` seconds (a chopper's blade, a press's plate), and `delay`
/// seconds after the trigger every system of `fxs` plays with its children; `sound` plays at
/// the trigger. A trigger set again while a press is under way starts it over.
class AnimatorTriggerEffects : public kiln::Component {
    KILN_OBJECT(AnimatorTriggerEffects, kiln::Component)
public:
    kiln::Ref<kiln::Animator> animator;
    std::string trigger;
    kiln::Ref<kiln::Transform> press;
    kiln::Vec3 pressOffset{0, 0, 0};
    float pressDuration = 0.3f;  ///< seconds, down and back
    float delay = 0;  ///< seconds from the trigger to the effects
    std::vector<kiln::Ref<kiln::ParticleSystem>> fxs;
    kiln::SoundEffect sound = kiln::SoundEffect::None;

    void Reflect(kiln::FieldVisitor& v) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    kiln::Routine Press();
    kiln::Routine PlayFxs();

    int seen = 0;
    kiln::Vec3 restingPosition{0, 0, 0};
    kiln::RoutineHandle pressing;
};
