#pragma once

namespace kiln {
class ClassRegistry;
}

namespace Kelvo::Runner {

/// Makes "SegmentPositioner" known to content files.
void RegisterRunnerClasses(kiln::ClassRegistry& registry);

}  // namespace Kelvo::Runner
