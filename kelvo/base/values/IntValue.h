#pragma once

#include <cstdint>

#include "kelvo/base/values/BaseValue.h"

namespace Kelvo::Base {

/// A value asset holding a whole number.
class IntValue : public BaseValue<std::int32_t> {
    KILN_OBJECT(IntValue, BaseValue<std::int32_t>)
};

}  // namespace Kelvo::Base
