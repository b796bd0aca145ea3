/*
 * Gathers body and collider pairs once in `Awake`, then walks that one list for each mode switch
 * and each push. Before `Awake` the list is empty, so a switch touches no body yet still sets the
 * flag.
 */
#include "kelvo/base/ragdoll/RagdollController.h"

#include "kiln/core/SceneObject.h"

namespace Kelvo::Base {

void RagdollController::Awake() {
    for (kiln::Collider* c : Owner().GetComponentsInChildren<kiln::Collider>())
        if (auto* body = c->Owner().GetComponent<kiln::RigidBody>()) parts.emplace_back(body, c);
}

void RagdollController::SetAsAnimated() {
    for (RagdollPart& p : parts) {
        // A part whose reference yields no body is skipped; the others still switch.
        if (kiln::RigidBody* b = p.body.Get()) {
            b->SetKinematic(true);
            b->SetDetectCollisions(false);
        }
    }
    isRagdoll = false;
}

void RagdollController::SetAsRagdoll() {
    for (RagdollPart& p : parts) {
        if (kiln::RigidBody* b = p.body.Get()) {
            b->SetKinematic(false);
            b->SetDetectCollisions(true);
        }
    }
    isRagdoll = true;
}

// The force is not shared out: ten parts receive ten times `force` in total.
void RagdollController::AddForce(kiln::Vec3 force, kiln::ForceMode forceMode) {
    for (RagdollPart& p : parts)
        if (kiln::RigidBody* b = p.body.Get()) b->AddForce(force, forceMode);
}

}  // namespace Kelvo::Base
