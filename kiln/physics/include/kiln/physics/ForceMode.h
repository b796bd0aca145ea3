#pragma once
/// How `RigidBody::AddForce` reads its vector. A force and an acceleration act over the next
/// physics step (a force is divided by the mass); an impulse and a velocity change act at once
/// at the next step (an impulse is divided by the mass).

namespace kiln {

enum class ForceMode {
    Force,  ///< newtons: velocity += force / mass × step
    Acceleration,  ///< units/s²: velocity += acceleration × step
    Impulse,  ///< newton-seconds: velocity += impulse / mass
    VelocityChange,  ///< units/s: velocity += change
};

}  // namespace kiln
