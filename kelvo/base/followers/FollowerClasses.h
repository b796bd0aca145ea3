#pragma once

namespace kiln {
class ClassRegistry;
}

namespace Kelvo::Base {

/// Makes the followers known to content files ("PositionAndRotationUpdaterBase", "Follow").
void RegisterFollowerClasses(kiln::ClassRegistry& registry);

}  // namespace Kelvo::Base
