#pragma once

#include "kelvo/base/values/BaseValue.h"
#include "kiln/core/Math.h"

namespace Kelvo::Base {

/// A value asset holding a colour.
class ColorValue : public BaseValue<kiln::Color> {
    KILN_OBJECT(ColorValue, BaseValue<kiln::Color>)
};

}  // namespace Kelvo::Base
