#include "game/authoring/CoinBank.h"

#include <limits>

#include "game/authoring/CoinsRecord.h"
#include "game/spine/RunStart.h"
#include "game/spine/SaveGameManager.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"

void CoinBank::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("coinsChanged", coinsChanged);
}

void CoinBank::OnAwake() {
    const RunStart& start = RunStart::Of(GetWorld());
    if (start.LeavesSaveAlone()) {
        coins = start.Coins();
        return;
    }
    // The save game manager comes first in the scene; without it there is nothing to load from.
    if (SaveGameManager* save = SaveGameManager::Instance())
        coins = save->Load(CoinsRecord::Key, CoinsRecord{}).coins;
    kiln::Log::Info("CoinBank: {} coins", coins);
}

void CoinBank::Add(int amount) {
    if (amount < 0) {
        kiln::Log::Warning("CoinBank: refused to add {} coins (coins are only paid, never taken)", amount);
        return;
    }
    if (amount == 0) return;
    const std::int64_t sum = std::int64_t(coins) + amount;
    coins = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    Store();
    coinsChanged.Invoke(coins);
}

// A run that leaves the save alone has no file open, so this stores nothing then.
void CoinBank::Store() {
    if (SaveGameManager* save = SaveGameManager::Instance()) save->Save(CoinsRecord::Key, CoinsRecord{coins});
}
