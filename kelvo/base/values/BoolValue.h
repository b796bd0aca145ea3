#pragma once

#include "kelvo/base/values/BaseValue.h"

namespace Kelvo::Base {

/// A value asset holding a flag.
class BoolValue : public BaseValue<bool> {
    KILN_OBJECT(BoolValue, BaseValue<bool>)
};

}  // namespace Kelvo::Base
