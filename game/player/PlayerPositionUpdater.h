#pragma once

#include "kelvo/base/followers/PositionAndRotationUpdaterBase.h"

/// `PlayerPositionUpdater`: puts its object on the player's published position, always
/// unrotated (the stack sensor around the character follows it this way).
class PlayerPositionUpdater : public Kelvo::Base::PositionAndRotationUpdaterBase {
    KILN_OBJECT(PlayerPositionUpdater, Kelvo::Base::PositionAndRotationUpdaterBase)
protected:
    void OnChange(Kelvo::Base::PositionAndRotation posAndRot) override {
        GetTransform().SetPositionAndRotation(posAndRot.position, kiln::QuatIdentity);
    }
};
