/*
 * Registers the ragdoll controller's class, then binds handler names to its two parameterless mode
 * switches; `AddForce`, which takes arguments, gets no handler.
 */
#include "kelvo/base/ragdoll/RagdollClasses.h"

#include "kelvo/base/ragdoll/RagdollController.h"
#include "kiln/content/ClassRegistry.h"

namespace Kelvo::Base {

void RegisterRagdollClasses(kiln::ClassRegistry& registry) {
    registry.Register<RagdollController>();
    registry.RegisterHandler("RagdollController", "SetAsAnimated", &RagdollController::SetAsAnimated);
    registry.RegisterHandler("RagdollController", "SetAsRagdoll", &RagdollController::SetAsRagdoll);
}

}  // namespace Kelvo::Base
