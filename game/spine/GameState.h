#pragma once

#include <cstdint>

/// The game's states, for authored use through a `GameStateValue`. The values jump on purpose.
enum class GameState : std::int32_t { Start = 0, Ingame = 1, GameDone = 10, GameOver = 20 };
