/*
 * Converts the settings to and from JSON under the same two keys, and throws on a value of the
 * wrong kind instead of converting it.
 */
#include "game/look/PlayerSettings.h"

void to_json(nlohmann::json& j, const PlayerSettings& s) {
    j = nlohmann::json{{"muted", s.muted}, {"colourMarks", s.colourMarks}};
}

void from_json(const nlohmann::json& j, PlayerSettings& s) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the settings are not an object", &j);
    // An absent key returns early and leaves the field as it was, so a record holding only "muted"
    // does not touch `colourMarks`.
    auto read = [&](const char* name, bool& field) {
        auto it = j.find(name);
        if (it == j.end()) return;
        if (!it->is_boolean())
            throw nlohmann::json::type_error::create(
                302, std::string("\"") + name + "\" is not true or false", &j);
        field = it->get<bool>();
    };
    read("muted", s.muted);
    read("colourMarks", s.colourMarks);
}
