#pragma once

namespace kiln {
class ClassRegistry;
}

namespace Kelvo::Base {

/// Makes the game modes, the mode controller and `KelvoGlobal` known to content files.
void RegisterCoreClasses(kiln::ClassRegistry& registry);

}  // namespace Kelvo::Base
