// Simulated bodies: a compound of their solid colliders, their mass, gravity and velocity.

#include "kiln/physics/bullet/BulletBackendState.h"

namespace kiln::detail {

// The id is an index into the bodies, and freed slots are used again first. Until SetBody gives it
// parts and a mass, the body is a sphere of radius 0.05 with mass 1, so Bullet already counts it
// as dynamic.
PhysicsBackend::Id PhysicsBackend::AddBody(PhysicsEntry& entry, Vec3 position, Quat rotation) {
    Id id;
    if (!impl->freeBodies.empty()) {
        id = impl->freeBodies.back();
        impl->freeBodies.pop_back();
    } else {
        id = static_cast<Id>(impl->bodies.size());
        impl->bodies.emplace_back();
    }
    Body& b = impl->GetBody(id);
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.placeholder.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    // Set before the body enters the world: the pair filter and the dispatcher find the entry
    // through this pointer and refuse an object without one.
    b.body->setUserPointer(&entry);
    b.body->setWorldTransform(Pose(position, rotation));
    b.body->setDamping(0, 0.05f);
    impl->world.addRigidBody(b.body.get(), entry.pairGroup, entry.pairMask);
    return id;
}

void PhysicsBackend::RemoveBody(Id id) {
    Body& b = impl->GetBody(id);
    impl->world.removeRigidBody(b.body.get());
    // The members are replaced in the order they are declared, so the rigid body goes before the
    // shapes it points to.
    b = Body{};
    impl->freeBodies.push_back(id);
}

// The body is out of the world while its shape, mass and flags change; adding it again gives it a
// new broadphase proxy with the entry's current group and mask.
void PhysicsBackend::SetBody(Id id, std::span<const BodyPart> parts, float mass, bool useGravity,
                             bool freezeRotation) {
    Body& b = impl->GetBody(id);
    impl->world.removeRigidBody(b.body.get());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    for (const BodyPart& part : parts) {
        shapes.push_back(MakeShape(part.shape));
        // Parts are placed relative to the body's origin, which Bullet takes as the centre of
        // mass.
        compound->addChildShape(Pose(part.position, part.rotation), shapes.back().get());
    }
    b.hasParts = !parts.empty();
    btVector3 inertia(1, 1, 1);
    if (b.hasParts) {
        compound->calculateLocalInertia(mass, inertia);
        b.body->setCollisionShape(compound.get());
    } else {
        // For mass 2 the sphere gives 0.4 * 2 * 0.05 * 0.05 = 0.002 about each axis.
        b.placeholder->calculateLocalInertia(mass, inertia);
        b.body->setCollisionShape(b.placeholder.get());
    }
    // The old compound and shapes may go only now that the body points to its new shape.
    b.compound = std::move(compound);
    b.shapes = std::move(shapes);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    b.body->setAngularFactor(freezeRotation ? 0.0f : 1.0f);
    if (useGravity) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    const PhysicsEntry& entry = *EntryOf(b.body.get());
    impl->world.addRigidBody(b.body.get(), entry.pairGroup, entry.pairMask);
    // addRigidBody gives every body the world's gravity; one that ignores it gets none.
    b.body->setGravity(useGravity ? impl->gravity : btVector3(0, 0, 0));
    b.body->activate(true);
}

void PhysicsBackend::TeleportBody(Id id, Vec3 position, Quat rotation) {
    btRigidBody& body = *impl->GetBody(id).body;
    body.setWorldTransform(Pose(position, rotation));
    // Bullet's box for a moving body also covers its interpolation pose; left at the old place, it
    // would stretch the box across the whole jump.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.activate(true);
    impl->world.updateSingleAabb(&body);
}

void PhysicsBackend::SetBodyVelocity(Id id, Vec3 velocity, Vec3 angularVelocity) {
    btRigidBody& body = *impl->GetBody(id).body;
    body.setLinearVelocity(ToBt(velocity));
    // A frozen body has factor 0, so the spin asked for becomes zero.
    body.setAngularVelocity(ToBt(angularVelocity) * body.getAngularFactor());
    body.activate(true);
}

// The velocity change counts at once, while the force adds up until the next step: 10 on mass 2
// over 0.02 gives 0.1.
void PhysicsBackend::PushBody(Id id, Vec3 force, Vec3 velocityChange) {
    btRigidBody& body = *impl->GetBody(id).body;
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(velocityChange));
    body.applyCentralForce(ToBt(force));
    body.activate(true);
}

void PhysicsBackend::WakeBody(Id id) {
    impl->GetBody(id).body->activate(true);
}

BodyState PhysicsBackend::GetBodyState(Id id) const {
    const btRigidBody& body = *impl->bodies[static_cast<std::size_t>(id)].body;
    BodyState s;
    s.position = FromBt(body.getWorldTransform().getOrigin());
    s.rotation = FromBt(body.getWorldTransform().getRotation());
    s.velocity = FromBt(body.getLinearVelocity());
    s.angularVelocity = FromBt(body.getAngularVelocity());
    s.awake = body.isActive();
    return s;
}

void PhysicsBackend::SetGravity(Vec3 g) {
    // Kept because SetBody hands it to bodies set up later.
    impl->gravity = ToBt(g);
    impl->world.setGravity(impl->gravity);  // bodies that ignore gravity keep none (their flag)
}

}  // namespace kiln::detail
