#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the level glue known to content files ("ShowOverlays", "FallGuard").
void RegisterAuthoringClasses(kiln::ClassRegistry& registry);
