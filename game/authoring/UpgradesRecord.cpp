/*
 * Converts the upgrades record to and from JSON. Writing copies both maps as they are, while
 * reading passes each through ReadCounts, which throws on the first entry that is not a valid
 * count.
 */
#include "game/authoring/UpgradesRecord.h"

#include <cstdint>
#include <limits>

namespace {

// A missing field leaves `out` untouched. Entries read before a bad one stay in `out` when this
// throws.
void ReadCounts(const nlohmann::json& j, const char* field, std::map<std::string, int>& out) {
    auto it = j.find(field);
    if (it == j.end()) return;
    if (!it->is_object())
        throw nlohmann::json::type_error::create(302, std::string("\"") + field + "\" is not an object", &j);
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const nlohmann::json& n = entry.value();
        // The JSON library stores a parsed 7 as unsigned and -7 as signed, hence two tests.
        // Comparing in 64 bits before the conversion matters: 4294967301 would otherwise be
        // narrowed to 5.
        const bool fits =
            n.is_number_integer() &&
            (n.is_number_unsigned()
                 ? n.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                 : n.get<std::int64_t>() >= 0);
        if (!fits)
            throw nlohmann::json::out_of_range::create(406,
                                                       std::string("\"") + field + "\" entry \"" +
                                                           entry.key() + "\" is " + n.dump() +
                                                           ", not a count",
                                                       &j);
        out[entry.key()] = n.get<int>();
    }
}

}  // namespace

void to_json(nlohmann::json& j, const UpgradesRecord& record) {
    j = nlohmann::json{{"levels", record.levels}, {"pads", record.pads}};
}

void from_json(const nlohmann::json& j, UpgradesRecord& record) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "the upgrades record is not an object", &j);
    // Cleared first so that a missing map comes out empty and no old entries remain.
    record = {};
    ReadCounts(j, "levels", record.levels);
    ReadCounts(j, "pads", record.pads);
}
