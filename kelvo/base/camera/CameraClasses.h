#pragma once

namespace kiln {
class ClassRegistry;
}

namespace Kelvo::Base {

/// Makes the camera switching and shake classes known to content files.
void RegisterCameraClasses(kiln::ClassRegistry& registry);

}  // namespace Kelvo::Base
