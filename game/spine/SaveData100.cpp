/*
 * Converts the level record to and from JSON. Reading assigns `data.level` only after the checks
 * have passed, so a throw leaves `data` as the caller had it.
 */
#include "game/spine/SaveData100.h"

#include <limits>
#include <string>

void to_json(nlohmann::json& j, const SaveData100& data) {
    j = nlohmann::json{{"level", data.level}};
}

void from_json(const nlohmann::json& j, SaveData100& data) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the record is not an object", &j);
    auto it = j.find("level");
    if (it == j.end()) return;
    // A number written as 3.0 is stored as a float and is refused too.
    if (!it->is_number_integer())
        throw nlohmann::json::type_error::create(302, "\"level\" is not a whole number", &j);
    // Above the highest level, counting on would overflow; below 1 the first template plays,
    // as it always has.
    bool fits = it->is_number_unsigned()
                    ? it->get<std::uint64_t>() <= std::uint64_t(SaveData100::maxLevel)
                    : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          it->get<std::int64_t>() <= SaveData100::maxLevel;
    // The range is checked in 64 bits before narrowing: 4294967297 is refused here, while a bare
    // cast to 32 bits would turn it into 1. A level of -5 passes.
    if (!fits)
        throw nlohmann::json::out_of_range::create(406,
                                                   "\"level\" " + it->dump() +
                                                       " is outside 32 bits or above the highest level " +
                                                       std::to_string(SaveData100::maxLevel),
                                                   &j);
    data.level = it->get<std::int32_t>();
}
