#pragma once

#include "kelvo/base/values/BaseValueListener.h"
#include "kelvo/base/values/FloatValue.h"

namespace Kelvo::Base {

/// Forwards each set of a `FloatValue` to its wired responses.
class FloatValueListener : public BaseValueListener<float, FloatValue> {
    using ListenerBase = BaseValueListener<float, FloatValue>;
    KILN_OBJECT(FloatValueListener, ListenerBase)
};

}  // namespace Kelvo::Base
