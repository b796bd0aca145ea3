#pragma once

namespace kiln {
class ClassRegistry;
}

namespace Kelvo::Base {

/// Makes the value assets and their listeners known to content files, with the handlers
/// authors wire: "SetValue" on each asset, "OnValueChanged" on each listener.
void RegisterValueClasses(kiln::ClassRegistry& registry);

}  // namespace Kelvo::Base
