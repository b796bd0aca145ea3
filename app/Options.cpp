/*
 * Turns argv into an Options struct by binding each CLI11 option to one of its fields or to a
 * local, then parsing once. Fields of options not given keep the values they came in with, and
 * those that depend on whether an option was given are settled after the parse. Number ranges come
 * from the validators in OptionLimits; whether a path exists is left to later steps. Both --help
 * and a bad command line leave the parse as exceptions and become an exit code.
 */
#include "app/Options.h"

#include "app/OptionLimits.h"
#include "game/spine/SaveData100.h"

#include <CLI/CLI.hpp>
#include <limits>

namespace brickworks {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{
        "Brickworks: a casual brick-factory game.\n"
        "With a display it opens a window; with --headless (or no display) it runs the same\n"
        "frames at a fixed step of 1/60 s as fast as the CPU allows."};
    app.add_flag("--headless", o.headless, "Run without a window, at a fixed frame step of 1/60 s");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(FrameCount());
    // The upper limit keeps a windowed run, counted at 60 frames per second, within an int:
    // 35791394 * 60 = 2147483640.
    app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(GameSeconds());
    // capture_default_str copies the seed held at this moment into the help text, so o.seed must
    // already have its default.
    CLI::Option* seed = app.add_option("--seed", o.seed, "Seed of the shared random generator")
                            ->capture_default_str()
                            ->check(SeedNumber());
    // Left empty, it lets main try BRICKWORKS_CONTENT and then the folder set at build time.
    app.add_option("--content-dir", o.contentDir,
                   "Folder of the authored content (default: the checkout's content/)");
    app.add_option(
        "--save-dir", o.saveDir,
        "Folder of savegame.json (default: the user data folder, ~/.local/share/Kelvo/Brickworks)");
    app.add_flag("--validate", o.validate,
                 "Check every content file without running the game; exit 1 listing every broken file with "
                 "its errors");
    app.add_flag("--bake-navmeshes", o.bakeNavMeshes,
                 "Build every level's navigation mesh and write it into the content's navmesh/ folder, "
                 "where levels load it from (run it after changing a level), then stop");
    app.add_option("--log-file", o.logFile, "Also append the log to this file");
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file (needs a renderer)");
    // CLI11 keeps a reference to this string, as it does to the two bools below, so they must live
    // until parse returns.
    std::string window;
    CLI::Option* windowSize =
        app.add_option("--window", window, "Window size in screen points, WIDTHxHEIGHT (default 540x960)")
            ->check(WindowSize());
    app.add_option("--scene", o.scene, "Start in this scene instead of the game's loading scene");
    app.add_option(
        "--trace", o.trace,
        "Write one JSON line per game event (frame, game time, event; see docs/TRACE.md) to this file");
    app.add_option("--level", o.level,
                   "Start at level N for this run; the save file is neither read nor written")
        ->check(WholeNumber(SaveData100::maxLevel, "level"));
    CLI::Option* record = app.add_option(
        "--record", o.record,
        "Write the run's input (joystick and taps per frame, seed, content hash) to FILE, frame by frame");
    app.add_option("--replay", o.replay,
                   "Play the input recorded in FILE back, with its seed and level, and stop where it ends")
        ->excludes(record);
    // expected(0, 1) lets --autoplay stand without a value; CLI11 then takes the default_str,
    // "planner".
    CLI::Option* autoplay =
        app.add_option(
               "--autoplay", o.autoplayBot,
               "A bot plays: 'planner' (the default, the auto-player that finishes levels; headless it "
               "prints one line per level and stops after --levels) or 'naive' (--autoplay=naive: a "
               "newcomer who picks up whatever is nearest, stands by the nearest stack and wanders a "
               "fifth of the time; headless it plays 600 s of game time unless --frames, --seconds or "
               "--levels says otherwise)")
            ->expected(0, 1)
            ->default_str("planner")
            ->check(CLI::IsMember({"planner", "naive"}));
    // needs refuses --levels without --autoplay. The minimum of 1 matters later: PlaySession reads
    // 0 as no --levels given.
    app.add_option("--levels", o.levels,
                   "With --autoplay --headless: levels to finish (default: each level once)")
        ->check(WholeNumber(std::numeric_limits<int>::max(), "number of levels"))
        ->needs(autoplay);
    // Set here because the autoplay option did not exist yet when --replay was added. Recording a
    // bot's run stays allowed.
    app.get_option("--replay")->excludes(autoplay);
    // A plain bool can't tell --no-watch from no flag at all, so the optional in Options is filled
    // after the parse, and only when count() shows the flag was given.
    bool watchFlag = false;
    CLI::Option* watch = app.add_flag(
        "--watch,!--no-watch", watchFlag,
        "Take in content files edited while the game runs: checked first, the current level built again "
        "when valid, the errors shown when not (default: on in a window; off headless, with --replay and "
        "with --screenshot)");
    bool inspectorFlag = false;
    CLI::Option* inspector = app.add_flag(
        "--inspector,!--no-inspector", inspectorFlag,
        "In a window: open the inspector (scene tree, fields, pick, pause and step) from the first frame; "
        "--no-inspector leaves it out (default: there, opened and closed with F1)");
    try {
        app.parse(argc, argv);
        o.seedGiven = seed->count() > 0;
        o.autoplay = autoplay->count() > 0;
        // The validator has already accepted this text, so the result needs no check; without
        // --window the size already in Options stays.
        if (windowSize->count() > 0) ParseWindowSize(window, o.windowWidth, o.windowHeight);
        if (watch->count() > 0) o.watch = watchFlag;
        if (inspector->count() > 0) o.inspector = inspectorFlag;
    } catch (const CLI::ParseError& e) {
        // CLI11's own codes differ by error (105 for a refused value): a bad command line is 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

}  // namespace brickworks
