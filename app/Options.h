#pragma once
/// The command line of the `brickworks` executable.

#include <cstdint>
#include <optional>
#include <string>

namespace brickworks {

struct Options {
    bool headless = false;
    std::optional<std::int64_t> frames;  ///< stop after this many frames
    std::optional<double> seconds;  ///< stop after this much game time
    std::uint64_t seed = 1;  ///< shared random generator
    bool seedGiven = false;  ///< --seed was on the command line
    std::string contentDir;  ///< empty: the default content folder
    std::string saveDir;  ///< empty: the user data folder
    bool validate = false;
    bool bakeNavMeshes = false;  ///< bake every level's navigation mesh into the content, then stop
    std::string logFile;
    std::string screenshot;  ///< write the last frame here (PNG)
    int windowWidth = 540;  ///< window size in screen points (`--window`)
    int windowHeight = 960;
    std::string scene;  ///< first scene; empty: the game's loading scene
    std::string trace;  ///< write the game's event trace here (JSON lines)
    std::optional<int> level;  ///< start at this level, leaving the save file alone
    std::string record;  ///< write the run's input here
    std::string replay;  ///< play this recorded input back
    bool autoplay = false;  ///< a bot plays
    std::string autoplayBot = "planner";  ///< which: "planner" (the auto-player) or "naive" (a newcomer)
    std::optional<int> levels;  ///< levels the bot finishes before a headless run stops
    std::optional<bool> inspector;  ///< --inspector (open at start) / --no-inspector; unset: F1 opens it
    std::optional<bool> watch;  ///< --watch / --no-watch; unset: on in a window, off headless
};

/// Parses argv. Returns the exit code to stop with (0 after --help, 2 on a bad command line)
/// or nullopt to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace brickworks
