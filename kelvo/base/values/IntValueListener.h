#pragma once

#include "kelvo/base/values/BaseValueListener.h"
#include "kelvo/base/values/IntValue.h"

namespace Kelvo::Base {

/// Forwards each set of a `IntValue` to its wired responses.
class IntValueListener : public BaseValueListener<std::int32_t, IntValue> {
    using ListenerBase = BaseValueListener<std::int32_t, IntValue>;
    KILN_OBJECT(IntValueListener, ListenerBase)
};

}  // namespace Kelvo::Base
