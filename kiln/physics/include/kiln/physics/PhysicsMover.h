#pragma once
/// `PhysicsMover`: something that moves itself inside the physics step (characters). The
/// physics world calls every registered mover in registration order, after it has synced the
/// moved transforms and before it simulates bodies and detects triggers, so the triggers
/// of this step see where the characters went. Notices that movers raise (an agent's arrival)
/// wait for `AfterStep`, which runs after the step's trigger notices.

namespace kiln {

class PhysicsMover {
public:
    virtual ~PhysicsMover() = default;
    /// Moves for one physics step of `step` seconds.
    virtual void MoveInStep(float step) = 0;
    /// After the trigger notices of the same step.
    virtual void AfterStep() {}
};

}  // namespace kiln
