#include "app/AppClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/core/World.h"

namespace brickworks {

void RegisterAppClasses(kiln::ClassRegistry&) {}

void ApplySettings(kiln::World&, const AppSettings&) {}

bool WindowAvailable() { return false; }

}  // namespace brickworks
