#include "game/authoring/CoinReward.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/authoring/CoinBank.h"
#include "game/ui/CurrencyCounterOverlay.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

void CoinReward::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("coins", coins);
    v.Field("from", from);
}

std::string CoinReward::FieldProblem() const {
    if (coins < 0) return fmt::format("field 'coins' is {}: a reward is 0 coins or more", coins);
    return {};
}

void CoinReward::Reward() {
    if (coins <= 0) return;
    CoinBank* bank = GetWorld().FindFirst<CoinBank>();
    CurrencyCounterOverlay* overlay = GetWorld().FindFirst<CurrencyCounterOverlay>();
    CurrencyCounter* counter = overlay ? overlay->counter.Get() : nullptr;
    const CurrencyExplosion* fab = counter ? counter->currencyExplosionFab.Get() : nullptr;
    const std::int64_t worth = static_cast<std::int64_t>(coins) * (fab ? fab->Value() : 1);
    if (!bank && !counter) {
        if (!warned)
            kiln::Log::Warning("CoinReward on '{}': no coin bank and no coin counter; no coins paid", Name());
        warned = true;
        return;
    }
    // The burst starts first, so that the bank's new total reaches a counter that is counting
    // (its end total) rather than jumping there at once. Without a bank the counter alone keeps
    // the coins: this reward adds to the total it has already promised.
    if (counter && overlay->Owner().ActiveInHierarchy()) {
        const std::int64_t base = bank                    ? bank->Coins()
                                  : counter->IsCounting() ? counter->TotalAfterReward()
                                                          : counter->ShownCoins();
        const kiln::Transform* origin = from.Get();
        overlay->RewardCoins((origin ? *origin : GetTransform()).Position(), coins,
                             static_cast<int>(std::clamp<std::int64_t>(
                                 base + worth, 0, std::numeric_limits<std::int32_t>::max())));
    }
    if (bank)
        bank->Add(static_cast<int>(std::min<std::int64_t>(worth, std::numeric_limits<std::int32_t>::max())));
}
