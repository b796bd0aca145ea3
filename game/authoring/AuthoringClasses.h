#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the level glue known to content files: "ShowOverlays", "FallGuard", "LevelFlow" with
/// its conditions ("DeliveryQuota"), and the "CoinBank".
void RegisterAuthoringClasses(kiln::ClassRegistry& registry);
