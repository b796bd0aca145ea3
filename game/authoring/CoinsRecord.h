#pragma once

#include <cstdint>
#include "kiln/content/JsonValues.h"

/// The player's coins as saved under "Coins100" in "savegame.json", beside the level record:
/// `{"coins": N}`. Save files from before coins existed have no such key and load as 0 coins.
struct CoinsRecord {
    static constexpr const char* Key = "Coins100";
    std::int32_t coins = 0;
};

void to_json(nlohmann::json& j, const CoinsRecord& record);
/// A record without "coins" holds 0; "coins" that is not a whole number from 0 to 2^31 − 1
/// is a damaged record (the save file keeps the file aside and 0 stands in).
void from_json(const nlohmann::json& j, CoinsRecord& record);
