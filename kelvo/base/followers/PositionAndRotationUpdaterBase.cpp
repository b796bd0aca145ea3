/*
 * Copies a pose from a shared value asset onto the object's transform, by one of three routes
 * chosen by `update`. The two polling routes read the asset through Source on their own tick,
 * while the event route subscribes in Awake and then waits to be called. Every route ends in the
 * virtual OnChange, so an override changes how a pose is applied whichever route is in use.
 */
#include "kelvo/base/followers/PositionAndRotationUpdaterBase.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"

namespace Kelvo::Base {

namespace {
using Callback = BaseValue<PositionAndRotation>::Callback;
}

void PositionAndRotationUpdaterBase::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("update", update);
    v.Field("positionAndRotation", positionAndRotation);
}

void PositionAndRotationUpdaterBase::OnChange(PositionAndRotation posAndRot) {
    GetTransform().SetPositionAndRotation(posAndRot.position, posAndRot.rotation);
}

void PositionAndRotationUpdaterBase::Awake() {
    if (update == UpdateType::EventUpdate)
        if (PositionAndRotationValue* asset = positionAndRotation.Get())
            asset->AddListener(Callback::Bind(this, &PositionAndRotationUpdaterBase::OnChange));
}

void PositionAndRotationUpdaterBase::OnDestroy() {
    // The callback is bound to the same object and method as in Awake, so `update` and the asset
    // must still be what they were then for the listener to be found.
    if (update == UpdateType::EventUpdate)
        if (PositionAndRotationValue* asset = positionAndRotation.Get())
            asset->RemoveListener(Callback::Bind(this, &PositionAndRotationUpdaterBase::OnChange));
}

const PositionAndRotationValue* PositionAndRotationUpdaterBase::Source() {
    const PositionAndRotationValue* asset = positionAndRotation.Get();
    // The flag is not cleared once set, so a component logs this at most once, even if the asset
    // is set and lost again.
    if (!asset && !missingLogged) {
        missingLogged = true;
        kiln::Log::Error("{} on '{}': field 'positionAndRotation' is not set; the object stays where it is",
                         ClassName(), Name());
    }
    return asset;
}

void PositionAndRotationUpdaterBase::LateUpdate() {
    if (update == UpdateType::LateFrame)
        if (const PositionAndRotationValue* asset = Source()) OnChange(asset->Value());
}

void PositionAndRotationUpdaterBase::FixedUpdate() {
    if (update == UpdateType::PhysicsStep)
        if (const PositionAndRotationValue* asset = Source()) OnChange(asset->Value());
}

}  // namespace Kelvo::Base
