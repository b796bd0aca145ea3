#pragma once

#include "kelvo/base/values/BaseValueListener.h"
#include "kelvo/base/values/QuaternionValue.h"

namespace Kelvo::Base {

/// Forwards each set of a `QuaternionValue` to its wired responses.
class QuaternionValueListener : public BaseValueListener<kiln::Quat, QuaternionValue> {
    using ListenerBase = BaseValueListener<kiln::Quat, QuaternionValue>;
    KILN_OBJECT(QuaternionValueListener, ListenerBase)
};

}  // namespace Kelvo::Base
