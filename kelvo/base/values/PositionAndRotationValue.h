#pragma once

#include "kelvo/base/values/BaseValue.h"
#include "kelvo/base/values/PositionAndRotation.h"

namespace Kelvo::Base {

/// A value asset holding a pose (the player's, followed by pose updaters).
class PositionAndRotationValue : public BaseValue<PositionAndRotation> {
    KILN_OBJECT(PositionAndRotationValue, BaseValue<PositionAndRotation>)
};

}  // namespace Kelvo::Base
