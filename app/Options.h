#pragma once
/// The command line of the `brickworks` executable.

#include <cstdint>
#include <optional>
#include <string>

namespace brickworks {

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;   ///< stop after this many frames
    std::optional<double> seconds;        ///< stop after this much game time
    std::uint64_t seed = 1;               ///< shared random generator
    std::string contentDir;               ///< empty: the default content folder
    std::string saveDir;                  ///< empty: the user data folder
    bool validate = false;
    std::string logFile;
    std::string screenshot;               ///< write the last frame here (PNG)
    std::string scene;                    ///< first scene; empty: the game's loading scene
    std::string trace;                    ///< write the game's event trace here (JSON lines)
};

/// Parses argv. Returns the exit code to stop with (0 after --help, 2 on a bad command line)
/// or nullopt to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace brickworks
