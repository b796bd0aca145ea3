#pragma once

#include "kelvo/base/values/BaseValue.h"

namespace Kelvo::Base {

/// A value asset holding a number.
class FloatValue : public BaseValue<float> {
    KILN_OBJECT(FloatValue, BaseValue<float>)
};

}  // namespace Kelvo::Base
