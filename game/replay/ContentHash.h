#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

/// A hash of every file below the content folder (relative paths and bytes, in path order),
/// so a recording can tell whether it is replayed on the content it was made with. Nullopt
/// with `error` set when the folder or a file in it can't be read.
std::optional<std::uint64_t> ContentHash(const std::filesystem::path& contentDir, std::string& error);
