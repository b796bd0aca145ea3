#pragma once

#include <map>
#include <string>

#include "kiln/content/JsonValues.h"

/// The upgrades bought, as saved under "Upgrades100" in "savegame.json":
/// `{"levels": {"CarryCapacity": 2, ...}, "pads": {"Machine Yard/Second Producer": 30, ...}}` —
/// the levels bought of each kind, and the coins paid so far into each upgrade pad (by level
/// template and pad name). Save files from before upgrades have no such key: nothing bought.
struct UpgradesRecord {
    static constexpr const char* Key = "Upgrades100";
    std::map<std::string, int> levels;
    std::map<std::string, int> pads;
};

void to_json(nlohmann::json& j, const UpgradesRecord& record);
/// Missing maps are empty; an entry that is not a whole number from 0 to 2^31 − 1 makes the
/// record damaged (the save file keeps the file aside and an empty record stands in).
void from_json(const nlohmann::json& j, UpgradesRecord& record);
