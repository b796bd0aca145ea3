#pragma once
/// `SoundEffect`: the game's short sounds, each made in code (`Synthesise`), none from a file.

#include "kiln/content/EnumNames.h"

namespace kiln {

enum class SoundEffect { None, PickUp, HandOver, Chop, Press, Paint, Coins, LevelDone };

}  // namespace kiln

KILN_ENUM(kiln::SoundEffect, "None", "PickUp", "HandOver", "Chop", "Press", "Paint", "Coins", "LevelDone")
