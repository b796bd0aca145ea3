#include "kiln/input/InputClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/input/FingerEvents.h"

namespace kiln {

void RegisterInputClasses(ClassRegistry& registry) { registry.Register<FingerEvents>(); }

}  // namespace kiln
