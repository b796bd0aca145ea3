/*
 * Holds a body's settings and gathers what game code asks of it between physics steps. The setters
 * of settings store the value and go through `Changed`, which tells the physics world, while
 * velocities, forces and wake requests are only recorded here. `OnEnable` registers the body and
 * `OnDisable` removes it; `physics` can be null, so it is checked before use.
 */
#include "kiln/physics/RigidBody.h"

#include <cmath>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/PhysicsWorld.h"

namespace kiln {

// Copies the authored fields alone: velocities, pending forces and the link to the physics world
// are not taken from `o`.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      mass(o.mass),
      isKinematic(o.isKinematic),
      useGravity(o.useGravity),
      detectCollisions(o.detectCollisions),
      freezeRotation(o.freezeRotation) {}

RigidBody::~RigidBody() {
    if (physics) physics->Forget(*this);
}

void RigidBody::Changed() {
    ++version;
    if (physics) physics->BodyChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    // An equal value leaves `version` alone and the physics world undisturbed; the other flag
    // setters do the same.
    if (kinematic == isKinematic) return;
    isKinematic = kinematic;
    Changed();
}

void RigidBody::SetDetectCollisions(bool detect) {
    if (detect == detectCollisions) return;
    detectCollisions = detect;
    Changed();
}

void RigidBody::SetUseGravity(bool use) {
    if (use == useGravity) return;
    useGravity = use;
    Changed();
}

void RigidBody::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation) return;
    freezeRotation = freeze;
    Changed();
}

bool RigidBody::SetMass(float kilograms) {
    // NaN compares false with 0, so only the finite test stops it.
    if (!std::isfinite(kilograms) || kilograms <= 0) {
        Log::Error("RigidBody on '{}': mass {} must be above 0 and finite; it keeps {}", ObjectPath(Owner()),
                   kilograms, mass);
        return false;
    }
    mass = kilograms;
    Changed();
    return true;
}

void RigidBody::SetVelocity(Vec3 v) {
    if (!IsFinite(v)) {
        Log::Error("RigidBody on '{}': velocity {} is not finite", ObjectPath(Owner()), Describe(v));
        return;
    }
    velocity = v;
    velocitySet = true;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    if (!IsFinite(w)) {
        Log::Error("RigidBody on '{}': angular velocity {} is not finite", ObjectPath(Owner()), Describe(w));
        return;
    }
    angularVelocity = w;
    velocitySet = true;
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (!IsFinite(force)) {
        Log::Error("RigidBody on '{}': force {} is not finite", ObjectPath(Owner()), Describe(force));
        return;
    }
    if (isKinematic) return;
    // With mass 2 and a force of 10 along x, Force adds 10 and Acceleration 20 to `pendingForce`;
    // Impulse adds 5 and VelocityChange 10 to `pendingVelocityChange`.
    switch (mode) {
        case ForceMode::Force: pendingForce += force; break;
        case ForceMode::Acceleration: pendingForce += force * mass; break;
        case ForceMode::Impulse: pendingVelocityChange += force / mass; break;
        case ForceMode::VelocityChange: pendingVelocityChange += force; break;
    }
}

void RigidBody::WakeUp() {
    wake = true;
}

float RigidBody::FixedStep() const {
    return GetWorld().GetClock().FixedDeltaTime();
}

void RigidBody::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("mass", mass);
    v.Field("isKinematic", isKinematic);
    v.Field("useGravity", useGravity);
    v.Field("detectCollisions", detectCollisions);
    v.Field("freezeRotation", freezeRotation);
}

void RigidBody::OnEnable() {
    // `Reflect` exposes `mass` without the test in `SetMass`, so a bad value is caught here,
    // before registration.
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Error("RigidBody on '{}': field 'mass' is {}: it must be above 0 and finite; 1 is used",
                   ObjectPath(Owner()), mass);
        mass = 1;
    }
    GetWorld().Service<PhysicsWorld>().Add(*this);
}

void RigidBody::OnDisable() {
    if (physics) physics->Remove(*this);
}

}  // namespace kiln
