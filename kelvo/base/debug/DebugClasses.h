#pragma once

namespace kiln {
class ClassRegistry;
}

namespace Kelvo::Base {

/// Makes `ActivateOnKeypress` known to content files.
void RegisterDebugClasses(kiln::ClassRegistry& registry);

}  // namespace Kelvo::Base
