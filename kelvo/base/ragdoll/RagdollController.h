#pragma once
/// `RagdollController`: switches a character's limb bodies between moved by animation (kinematic,
/// no collisions) and moved by the simulation (a ragdoll), and pushes them all at once. Its
/// parts are found once, when it is created: every collider on its object and below it (on
/// active objects, in hierarchy order) whose own object carries a rigid body. A body with two
/// colliders is listed, and pushed, twice. It needs an animator on its object: adding the
/// controller adds one when the object has none. Neither switch touches the animator.

#include <vector>

#include "kiln/anim/Animator.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/SceneObject.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/ForceMode.h"
#include "kiln/physics/RigidBody.h"

namespace Kelvo::Base {

class RagdollController : public kiln::Component {
    KILN_OBJECT(RagdollController, kiln::Component)
    KILN_REQUIRES(kiln::Animator)
public:
    /// One limb: its body and the collider that led to it.
    struct RagdollPart {
        kiln::Ref<kiln::RigidBody> body;
        kiln::Ref<kiln::Collider> collider;
        RagdollPart(kiln::RigidBody* b, kiln::Collider* c) : body(b), collider(c) {}
    };

    /// Whether the last switch was to ragdoll mode (false at start).
    bool IsRagdoll() const { return isRagdoll; }
    const std::vector<RagdollPart>& Parts() const { return parts; }

    /// Every part's body kinematic with collision detection off, in part order.
    void SetAsAnimated();
    /// Every part's body simulated with collision detection on, in part order.
    void SetAsRagdoll();
    /// The same force, in the same mode, on every part's body.
    void AddForce(kiln::Vec3 force, kiln::ForceMode forceMode = kiln::ForceMode::Force);

protected:
    void Awake() override;

private:
    bool isRagdoll = false;
    std::vector<RagdollPart> parts;
};

}  // namespace Kelvo::Base
