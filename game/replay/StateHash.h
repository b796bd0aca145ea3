#pragma once
/// `StateHash`: one number for the state of a running game, so two runs can be compared: the
/// frame count and game time, the level number and the coins, every scene object's name,
/// active flag and world pose, and every brick stack's contents (its settled bricks in order
/// and how many are still flying in). The UI canvas is left out: it follows the screen and the
/// pointer, not the game. Objects are walked scene by scene, depth first in child order, so
/// the same run gives the same number on every machine that computes floats alike.

#include <cstdint>
#include <string>

namespace kiln {
class World;
}

std::uint64_t StateHash(const kiln::World& world);

/// The hash as 16 hexadecimal digits.
std::string StateHashText(std::uint64_t hash);
