#pragma once

#include "kelvo/base/values/BaseValue.h"
#include "kiln/core/Math.h"

namespace Kelvo::Base {

/// A value asset holding a vector (the joystick's, for one).
class Vector3Value : public BaseValue<kiln::Vec3> {
    KILN_OBJECT(Vector3Value, BaseValue<kiln::Vec3>)
};

}  // namespace Kelvo::Base
