#include "game/authoring/CoinBank.h"

#include <algorithm>
#include <limits>

#include "game/authoring/CoinsRecord.h"
#include "game/spine/RunStart.h"
#include "game/spine/SaveGameManager.h"
#include "game/trace/TraceEvent.h"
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
    const auto before = coins;
    coins = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    earned += coins - before;
    Changed();
}

bool CoinBank::Spend(int amount) {
    if (amount < 0 || amount > coins) return false;
    if (amount == 0) return true;
    coins -= amount;
    spent += amount;
    if (TraceEvent e{GetWorld(), "coins_spent"}) e.Set("coins", amount).Set("total", coins);
    Changed();
    return true;
}

// A run that leaves the save alone has no file open, so this stores nothing then.
void CoinBank::Changed() {
    if (SaveGameManager* save = SaveGameManager::Instance()) {
        save->Save(CoinsRecord::Key, CoinsRecord{coins});
        // Several payments in one frame (a burst of deliveries, a pad taking coins) are one write.
        save->WriteAtFrameEnd();
    }
    coinsChanged.Invoke(coins);
}
