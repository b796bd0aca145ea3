/*
 * Holds what colliders share, a trigger flag and a centre, and tells the physics world when either
 * changes. OnEnable adds the collider to the world's PhysicsWorld service and OnDisable takes it
 * out. The other calls test `physics` first, so a setter on a collider with no physics world just
 * stores its value.
 */
#include "kiln/physics/Collider.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/PhysicsWorld.h"

namespace kiln {

// Covers a collider destroyed while it still has a physics world, which would otherwise keep a
// pointer to it.
Collider::~Collider() {
    if (physics) physics->Forget(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger) return;
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 localCenter) {
    if (!IsFinite(localCenter)) {
        Log::Error("{} on '{}': centre {} is not finite; it keeps {}", ClassName(), ObjectPath(Owner()),
                   Describe(localCenter), Describe(center));
        return;
    }
    center = localCenter;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Told rather than polled: the step's sync then reads nothing of a collider that is left alone.
    if (physics) physics->ColliderChanged(*this);
}

bool Collider::InPhysics() const {
    return physics && physics->ColliderInPhysics(*this);
}

// Without a physics world the answer is a box of zero extents at the transform's position;
// `center` is not added.
Bounds Collider::GetBounds() const {
    if (physics) return physics->ColliderBounds(*this);
    return {GetTransform().Position(), Vec3(0)};
}

std::string Collider::FieldProblem() const {
    if (!IsFinite(center)) return fmt::format("field 'center' is {}: it must be finite", Describe(center));
    return {};
}

void Collider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

void Collider::OnEnable() {
    GetWorld().Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (physics) physics->Remove(*this);
}

}  // namespace kiln
