#pragma once

#include "kelvo/base/values/BaseValueListener.h"
#include "kelvo/base/values/ColorValue.h"

namespace Kelvo::Base {

/// Forwards each set of a `ColorValue` to its wired responses.
class ColorValueListener : public BaseValueListener<kiln::Color, ColorValue> {
    using ListenerBase = BaseValueListener<kiln::Color, ColorValue>;
    KILN_OBJECT(ColorValueListener, ListenerBase)
};

}  // namespace Kelvo::Base
