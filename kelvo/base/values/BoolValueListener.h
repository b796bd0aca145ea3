#pragma once

#include "kelvo/base/values/BaseValueListener.h"
#include "kelvo/base/values/BoolValue.h"

namespace Kelvo::Base {

/// Forwards each set of a `BoolValue` to its wired responses.
class BoolValueListener : public BaseValueListener<bool, BoolValue> {
    using ListenerBase = BaseValueListener<bool, BoolValue>;
    KILN_OBJECT(BoolValueListener, ListenerBase)
};

}  // namespace Kelvo::Base
