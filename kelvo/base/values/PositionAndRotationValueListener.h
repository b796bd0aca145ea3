#pragma once

#include "kelvo/base/values/BaseValueListener.h"
#include "kelvo/base/values/PositionAndRotationValue.h"

namespace Kelvo::Base {

/// Forwards each set of a `PositionAndRotationValue` to its wired responses.
class PositionAndRotationValueListener
    : public BaseValueListener<PositionAndRotation, PositionAndRotationValue> {
    using ListenerBase = BaseValueListener<PositionAndRotation, PositionAndRotationValue>;
    KILN_OBJECT(PositionAndRotationValueListener, ListenerBase)
};

}  // namespace Kelvo::Base
