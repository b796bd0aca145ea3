#pragma once

#include <string>

#include "kelvo/base/values/BaseValue.h"

namespace Kelvo::Base {

/// A value asset holding a text.
class StringValue : public BaseValue<std::string> {
    KILN_OBJECT(StringValue, BaseValue<std::string>)
};

}  // namespace Kelvo::Base
