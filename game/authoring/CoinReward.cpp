#include "game/authoring/CoinReward.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/ui/CurrencyCounterOverlay.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

void CoinReward::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("coins", coins);
    v.Field("from", from);
}

void CoinReward::Reward() {
    CurrencyCounterOverlay* overlay = GetWorld().FindFirst<CurrencyCounterOverlay>();
    if (!overlay) {
        if (!warned)
            kiln::Log::Warning("CoinReward on '{}': no coin counter overlay is shown; no coins paid", Name());
        warned = true;
        return;
    }
    const kiln::Transform* origin = from.Get();
    const kiln::Vec3 at = (origin ? *origin : GetTransform()).Position();
    const CurrencyCounter* counter = overlay->counter.Get();
    if (!counter) return;
    // The counter's own total starts from the count shown, which would drop the coins of a
    // reward still in flight: this one adds to the total already promised.
    const CurrencyExplosion* fab = counter->currencyExplosionFab.Get();
    const std::int64_t base = counter->IsCounting() ? counter->TotalAfterReward() : counter->ShownCoins();
    const std::int64_t total = base + static_cast<std::int64_t>(coins) * (fab ? fab->Value() : 1);
    overlay->RewardCoins(
        at, coins,
        static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max())));
}
