#pragma once

#include <cstdint>
#include "kiln/content/JsonValues.h"

/// The saved record under "SaveData100": `{"level": N}`.
struct SaveData100 {
    /// The highest level: a billion, so counting on past it can't overflow (a level a minute
    /// would take nineteen centuries to get there).
    static constexpr std::int32_t maxLevel = 1'000'000'000;
    std::int32_t level = 1;  ///< counted from 1 (0 and below play the first level), at most `maxLevel`
};

void to_json(nlohmann::json& j, const SaveData100& data);
/// A record without "level" keeps level 1; a "level" that is not a 32-bit integer at most
/// `maxLevel` is a damaged record (the save file keeps the file aside and the default stands in).
void from_json(const nlohmann::json& j, SaveData100& data);
