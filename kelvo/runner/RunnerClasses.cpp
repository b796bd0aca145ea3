#include "kelvo/runner/RunnerClasses.h"

#include "kelvo/runner/SegmentPositioner.h"
#include "kiln/content/ClassRegistry.h"

namespace Kelvo::Runner {

void RegisterRunnerClasses(kiln::ClassRegistry& registry) { registry.Register<SegmentPositioner>(); }

}  // namespace Kelvo::Runner
