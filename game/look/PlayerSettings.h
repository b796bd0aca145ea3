#pragma once

#include "kiln/content/JsonValues.h"

/// The player's own choices, saved under "Settings" beside the level record.
struct PlayerSettings {
    bool muted = false;  ///< no sound effects
    bool colourMarks = false;  ///< each brick colour shows its mark on the brick's top

    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

void to_json(nlohmann::json& j, const PlayerSettings& s);
/// Missing fields keep their defaults; a field of the wrong kind makes the record damaged (the
/// save file keeps the file aside and the defaults stand in).
void from_json(const nlohmann::json& j, PlayerSettings& s);
