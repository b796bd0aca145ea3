/*
 * Converts the coin count to and from a JSON object with one key. Reading throws on a wrong type
 * or range before it assigns, so a refused value leaves the record as it was.
 */
#include "game/authoring/CoinsRecord.h"

#include <limits>

void to_json(nlohmann::json& j, const CoinsRecord& record) {
    j = nlohmann::json{{"coins", record.coins}};
}

void from_json(const nlohmann::json& j, CoinsRecord& record) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "the coins record is not an object", &j);
    auto it = j.find("coins");
    if (it == j.end()) return;
    if (!it->is_number_integer())
        throw nlohmann::json::type_error::create(302, "\"coins\" is not a whole number", &j);
    // Parsed whole numbers are unsigned unless negative, so 2147483648 is refused by the first
    // comparison and -1 by the second, before the narrowing below.
    bool fits = it->is_number_unsigned()
                    ? it->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                    : it->get<std::int64_t>() >= 0;
    if (!fits)
        throw nlohmann::json::out_of_range::create(
            406, "\"coins\" " + it->dump() + " is not a count of coins", &j);
    record.coins = it->get<std::int32_t>();
}
