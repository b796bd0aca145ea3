#pragma once
/// `RigidBody`: makes its object and the colliders below it (down to the next body) one
/// moving body. A kinematic body is moved by its transform (code, tweens, characters) and
/// pushes simulated bodies aside without being pushed; a simulated body is moved by gravity,
/// forces and contacts, and the physics step writes its pose back to the transform. Colliders
/// of one body never touch each other. A trigger pair needs a body on at least one side (the
/// rules: TriggerPairs.h).
///
/// Simulated bodies collide as one piece on their own object's layer. A body whose collision
/// detection is off takes part in no contacts, trigger pairs or queries; a simulated one still
/// falls. Velocities are read back after each physics step; forces are gathered until the
/// next step (see ForceMode.h).

#include <cstdint>

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/physics/ForceMode.h"

namespace kiln {

class PhysicsWorld;

class RigidBody : public Component {
    KILN_OBJECT(RigidBody, Component)
public:
    RigidBody() = default;
    RigidBody(const RigidBody& o);
    ~RigidBody() override;

    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic);
    bool DetectCollisions() const { return detectCollisions; }
    void SetDetectCollisions(bool detect);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool use);
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool freeze);
    float Mass() const { return mass; }
    /// Refuses (error line) a mass that is not positive and finite.
    bool SetMass(float kilograms);

    /// Units per second, world space.
    Vec3 Velocity() const { return velocity; }
    void SetVelocity(Vec3 v);
    /// Radians per second about each world axis.
    Vec3 AngularVelocity() const { return angularVelocity; }
    void SetAngularVelocity(Vec3 w);

    /// Adds to what acts on the body at the next physics step; kinematic bodies ignore it.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Whether the simulation has put it to rest (a simulated body that stopped moving).
    bool IsSleeping() const { return sleeping; }
    /// Wakes a sleeping simulated body.
    void WakeUp();

    /// The physics step length in seconds (the clock's fixed step).
    float FixedStep() const;

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float mass = 1;  ///< kilograms
    bool isKinematic = false;
    bool useGravity = true;
    bool detectCollisions = true;
    bool freezeRotation = false;

    Vec3 velocity{0, 0, 0};
    Vec3 angularVelocity{0, 0, 0};
    Vec3 pendingForce{0, 0, 0};  ///< newtons, for the next step
    Vec3 pendingVelocityChange{0, 0, 0};  ///< units/s, for the next step
    bool velocitySet = false;  ///< the physics world pushes `velocity` at the next step
    bool wake = false;
    bool sleeping = false;

    std::uint32_t version = 0;
    PhysicsWorld* physics = nullptr;
    std::uint32_t slot = 0;
};

}  // namespace kiln
