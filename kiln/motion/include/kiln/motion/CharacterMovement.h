#pragma once
/// `CharacterMovement`: walks a character each physics step. It speeds up or slows down toward
/// the horizontal velocity its subclass wants (at most `acceleration`), turns toward where it
/// wants to face (at most `turnSpeed`), falls under `gravity` onto solid ground and slides along
/// the solid colliders it runs into. It moves inside the physics step (see PhysicsMover.h), so
/// the step's trigger notices see where it went.
///
/// The character's shape is the `CapsuleCollider` on the same object (along y); it collides
/// with solid colliders on the layers its own layer interacts with, never with triggers or with
/// the colliders of its own body (bricks carried as children). It keeps `skinWidth` away from
/// what it touches, standing that far above the ground. Without a capsule it moves freely:
/// no gravity, no collisions.

#include <optional>
#include <vector>

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/physics/CastHit.h"
#include "kiln/physics/PhysicsMover.h"
#include "kiln/physics/PhysicsWorld.h"

namespace kiln {

class CapsuleCollider;

class CharacterMovement : public Component, public PhysicsMover {
    KILN_ABSTRACT(CharacterMovement, Component)
public:
    float speed = 5;  ///< top walking speed, units/s
    float acceleration = 20;  ///< change of walking speed, units/s²
    float turnSpeed = 720;  ///< degrees/s
    float gravity = 20;  ///< units/s², downward
    float maxFallSpeed = 50;  ///< units/s
    float slopeLimit = 45;  ///< steepest walkable ground, degrees
    float skinWidth = 0.02f;  ///< gap kept to what it touches, units
    float groundSnap = 0.1f;  ///< how far down it looks for ground to stay on, units

    /// Horizontal speed after the last step, units/s.
    float CurrentSpeed() const { return glm::length(Vec3(velocity.x, 0, velocity.z)); }
    /// Velocity after the last step, units/s.
    Vec3 Velocity() const { return velocity; }
    bool IsGrounded() const { return grounded; }
    /// Puts the character at `position` at once, standing still: it keeps no speed and no fall.
    void Warp(Vec3 position);

    void Reflect(FieldVisitor& v) override;

    void MoveInStep(float step) override;

protected:
    /// The horizontal velocity the character wants now (units/s; y is ignored).
    virtual Vec3 WantedVelocity(float step) = 0;
    /// The direction to face (y ignored; zero keeps the heading). By default where it walks.
    virtual Vec3 FacingDirection(Vec3 wanted) const { return wanted; }
    /// The horizontal velocity it will move with this step, after acceleration.
    virtual Vec3 LimitVelocity(Vec3 horizontal, float /*step*/) const { return horizontal; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<CastHit> Sweep(const CollisionShape& shape, Vec3 from, Quat rotation, Vec3 direction,
                                 float distance, const QueryOptions& options);
    Vec3 PushOut(const CollisionShape& shape, Vec3 at, Quat rotation, const QueryOptions& options);

    Vec3 velocity{0, 0, 0};
    bool grounded = false;
    PhysicsWorld* physics = nullptr;
    std::vector<CastHit> hits;
    std::vector<ShapeContact> contacts;
};

}  // namespace kiln
