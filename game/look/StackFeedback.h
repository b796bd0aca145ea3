#pragma once

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/audio/SoundEffect.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"

/// `StackFeedback`: what a player sees when a brick lands on a stack. It sits on the stack's
/// object; each time a brick settles there (the stack's settled count grows) the brick pops —
/// it swells to `popScale` and shrinks back over `popDuration` — and, with `plusOne`, a small
/// "+1" rises above it and fades, `landingSound` plays, and `puff` (a dust cloud) bursts at
/// its foot. Nothing in the stack changes. Each landing costs one pass over the stack's list
/// (meant for the game's short stacks, not for stacks of thousands).
class StackFeedback : public kiln::Component {
    KILN_OBJECT(StackFeedback, kiln::Component)
public:
    float popScale = 1.25f;  ///< times the brick's own scale at the height of the pop
    float popDuration = 0.16f;  ///< seconds of game time, out and back
    bool plusOne = false;  ///< show a rising "+1" over each landed brick
    kiln::SoundEffect landingSound = kiln::SoundEffect::None;  ///< played as each brick lands
    kiln::Ref<kiln::ParticleSystem> puff;  ///< moved under each landed brick and played (dust)

    void Reflect(kiln::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    void StackChanged();
    void Pop(kiln::Transform& brick);

    kiln::Ref<Inventory<Brick>> stack;
    int settled = 0;
};
