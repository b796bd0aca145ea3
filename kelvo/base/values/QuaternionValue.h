#pragma once

#include "kelvo/base/values/BaseValue.h"
#include "kiln/core/Math.h"

namespace Kelvo::Base {

/// A value asset holding a rotation.
class QuaternionValue : public BaseValue<kiln::Quat> {
    KILN_OBJECT(QuaternionValue, BaseValue<kiln::Quat>)
};

}  // namespace Kelvo::Base
