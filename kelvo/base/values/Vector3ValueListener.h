#pragma once

#include "kelvo/base/values/BaseValueListener.h"
#include "kelvo/base/values/Vector3Value.h"

namespace Kelvo::Base {

/// Forwards each set of a `Vector3Value` to its wired responses.
class Vector3ValueListener : public BaseValueListener<kiln::Vec3, Vector3Value> {
    using ListenerBase = BaseValueListener<kiln::Vec3, Vector3Value>;
    KILN_OBJECT(Vector3ValueListener, ListenerBase)
};

}  // namespace Kelvo::Base
