#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the level glue known to content files: "ShowOverlays", "FallGuard", "LevelFlow" with
/// its conditions ("DeliveryQuota"), the "CoinBank", "AnimatorTriggerEffects" and
/// "AnnounceSpecialOrder".
void RegisterAuthoringClasses(kiln::ClassRegistry& registry);
