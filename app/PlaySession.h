#pragma once
/// `PlaySession`: what the command line asks of a run beyond running the game — a level chosen
/// for this run (`--level`), the run's input recorded (`--record`) or a recording played back
/// (`--replay`), the auto-player (`--autoplay`) — set up before the first scene loads, stepped
/// around each frame by the loop, and finished when the run ends: the recording written, the
/// state hash printed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "game/replay/InputRecording.h"
#include "game/replay/RecordingFile.h"

namespace kiln {
class World;
}

namespace brickworks {

class PlaySession {
public:
    /// Reads a recording to replay and checks it against the command line and the content.
    /// Returns the exit code to stop with (the reason logged), or nullopt to go on; then
    /// `Seed()` is the seed the World must be made with.
    std::optional<int> Prepare(const Options& options, const std::filesystem::path& contentDir);
    std::uint64_t Seed() const { return seed; }

    /// Sets the run up on `world` (before the first scene loads).
    void Begin(kiln::World& world, bool headless);
    /// Before each frame: the replayed step; false ends the run.
    bool BeforeFrame(float& step);
    /// After each frame: whether a headless auto-played run has finished its levels (or, for
    /// the naive bot without limits of its own, played `NaivePlayTime` seconds).
    bool Finished() const;

    /// Seconds of game time a headless `--autoplay=naive` run plays when nothing else limits it.
    static constexpr double NaivePlayTime = 600;
    /// After the run: writes the recording and prints the state hash. Returns the exit code
    /// given the loop's `code`.
    int End(int code);

private:
    void BeginNaive(kiln::World& world, bool headless);

    const Options* options = nullptr;
    kiln::World* world = nullptr;
    std::uint64_t seed = 1;
    std::uint64_t contentHash = 0;
    std::optional<InputRecording> replay;
    std::unique_ptr<RecordingFile> recordTo;  ///< made by Prepare, handed to the recorder by Begin
    int levelsToFinish = 0;
    int levelsDone = 0;
    int failuresInARow = 0;
    bool finished = false;
    bool botFailed = false;
    std::optional<double> naiveSeconds;  ///< the naive bot's own time limit, when it has one
};

}  // namespace brickworks
