#pragma once

#include <filesystem>

namespace kiln {

/// The folder where the game keeps its files on this device (its save file, for one): the
/// platform's per-user preference folder for "Kelvo" / "Brickworks", created if missing. When the
/// platform can't give one, the current folder, with a warning. Call it at start-up, not per frame.
std::filesystem::path UserDataFolder();

}  // namespace kiln
