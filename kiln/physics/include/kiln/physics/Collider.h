#pragma once
/// `Collider`: a shape on a scene object that takes part in physics. A solid collider is what
/// characters, casts and simulated bodies run into; a trigger reports the colliders that touch
/// it (`Component::OnTriggerEnter/Stay/Exit`, see TriggerPairs.h for the rules).
///
/// A collider is in the physics world while it is enabled on an active object and its fields
/// are sound. At every physics step it follows its object's transform (moved, re-parented,
/// scaled) and its layer, and finds the rigid body it belongs to: the enabled `RigidBody` on
/// its own object or on its nearest ancestor (none for a static collider).

#include <cstdint>
#include <string>

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/physics/Bounds.h"
#include "kiln/physics/CollisionShape.h"

namespace kiln {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
    KILN_ABSTRACT(Collider, Component)
public:
    Collider() = default;
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center) {}
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    /// The shape's centre in the object's own space (units before the object's scale).
    Vec3 Center() const { return center; }
    void SetCenter(Vec3 localCenter);

    /// The body this collider belongs to as of the last physics step or sync, or nullptr.
    RigidBody* AttachedRigidBody() const { return attachedBody.Get(); }
    /// Whether it takes part in physics now (enabled, active, sound fields, finite pose).
    bool InPhysics() const;
    /// The world axis-aligned box around it as of the last sync (zero-size at its object's
    /// position when it is not in physics).
    Bounds GetBounds() const;

    /// The shape scaled by `scale` (the object's world scale), in the collider's own frame.
    virtual CollisionShape ScaledShape(Vec3 scale) const = 0;
    /// What is wrong with the authored fields ("field 'size' is (1, 0, 1): ..."), or empty
    /// when they are sound. A collider with a problem stays out of physics.
    std::string FieldProblem() const override;

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Setters of derived classes call this so the next sync rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool isTrigger = false;
    Vec3 center{0, 0, 0};

    PhysicsWorld* physics = nullptr;  ///< set while registered
    std::uint32_t slot = 0;
    Ref<RigidBody> attachedBody;
};

}  // namespace kiln
