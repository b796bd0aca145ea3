#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the level glue known to content files ("ShowOverlays", "AnimatorTriggerEffects").
void RegisterAuthoringClasses(kiln::ClassRegistry& registry);
