#pragma once
/// `PositionAndRotationUpdaterBase`: makes its object follow a pose published in a
/// `PositionAndRotationValue` asset — each frame after all other updates (`LateFrame`), each
/// physics step (`PhysicsStep`), or whenever the value is set (`EventUpdate`). The event kind
/// attaches its listener when the component is created and detaches it when destroyed only,
/// so a disabled updater of that kind keeps following. Derived followers override `OnChange`.

#include "kelvo/base/values/PositionAndRotation.h"
#include "kelvo/base/values/PositionAndRotationValue.h"
#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"

namespace Kelvo::Base {

class PositionAndRotationUpdaterBase : public kiln::Component {
    KILN_OBJECT(PositionAndRotationUpdaterBase, kiln::Component)
public:
    enum class UpdateType { LateFrame = 0, PhysicsStep = 1, EventUpdate = 2 };

    UpdateType update = UpdateType::LateFrame;
    /// The pose to follow; needed by every kind (the frame kinds read it each time).
    kiln::Ref<PositionAndRotationValue> positionAndRotation;

    void Reflect(kiln::FieldVisitor& v) override;

protected:
    /// Applies a pose; the base puts its object's world position and rotation there in one step.
    virtual void OnChange(PositionAndRotation posAndRot);

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    /// Reads the asset for the frame kinds; logs once when it is missing.
    const PositionAndRotationValue* Source();
    bool missingLogged = false;
};

}  // namespace Kelvo::Base

KILN_ENUM(Kelvo::Base::PositionAndRotationUpdaterBase::UpdateType, "LateFrame", "PhysicsStep", "EventUpdate")
