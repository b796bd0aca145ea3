#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the level glue known to content files ("ShowOverlays", "CameraIntro", "CoinReward",
/// "FallGuard", "AnimatorTriggerEffects", "AnnounceSpecialOrder").
void RegisterAuthoringClasses(kiln::ClassRegistry& registry);
