#pragma once

#include "kelvo/base/values/BaseValueListener.h"
#include "kelvo/base/values/StringValue.h"

namespace Kelvo::Base {

/// Forwards each set of a `StringValue` to its wired responses.
class StringValueListener : public BaseValueListener<std::string, StringValue> {
    using ListenerBase = BaseValueListener<std::string, StringValue>;
    KILN_OBJECT(StringValueListener, ListenerBase)
};

}  // namespace Kelvo::Base
