#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the level glue known to content files ("ShowOverlays", "FallGuard", "CameraIntro",
/// "CoinReward", "AnimatorTriggerEffects", "AnnounceSpecialOrder").
void RegisterAuthoringClasses(kiln::ClassRegistry& registry);
