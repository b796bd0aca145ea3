#pragma once

#include "game/bricks/Brick.h"
#include "game/machines/MachineInventory.h"

#include "kiln/anim/Animator.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/Transform.h"

/// `Producer`: makes bricks of one template at a steady pace into its output stack. Each frame
/// the cycle phase advances by frame time / `duration`; when a cycle completes a brick is made
/// at `brickSpawn` under the level and handed to the output stack with a move that flies it to
/// its place at 5 units per second. While the stack is full (bricks flying in count) the
/// phase holds just below 1 and production resumes on its own when bricks are taken. The
/// animator's float "AnimTime" follows the phase. Runs in the per-frame update.
class Producer : public kiln::Component {
    KILN_OBJECT(Producer, kiln::Component)
public:
    kiln::Ref<kiln::Animator> animator;  ///< receives the phase as "AnimTime"
    kiln::Ref<kiln::Transform> brickSpawn;  ///< where a new brick appears (world pose)
    kiln::Ref<MachineInventory> outputInventory;  ///< the output stack; its Max is the capacity
    float duration = 0;  ///< seconds to make one brick; must be above 0
    kiln::Ref<Brick> fab;  ///< what is made; none makes nothing

    void Reflect(kiln::FieldVisitor& v) override;

    /// The animator id of "AnimTime".
    static inline const int AnimTimeAF = kiln::Animator::StringToHash("AnimTime");
    /// Units per second and degrees per second of the move to the output stack.
    static constexpr float MoveSpeed = 5.0f;
    static constexpr float TurnSpeed = 1080.0f;

    /// Phase of the current cycle, 0 ≤ phase < 1 in normal play.
    float CurrentAnimTime() const { return currentAnimTime; }

protected:
    /// Finds the level the bricks go under.
    void Awake() override;
    /// The production step.
    void Update() override;

private:
    /// Runs on the brick (and so ends with it): flies it straight to its wanted pose in
    /// `output` (asked once, while it counts as arriving), turning it on the way.
    static kiln::Routine MoveToOutput(kiln::Ref<Brick> brick, kiln::Ref<MachineInventory> output);

    kiln::Ref<kiln::Transform> levelTransform;
    float currentAnimTime = 0;
    bool problemLogged = false;
};
