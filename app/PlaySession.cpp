/*
 * Carries a run's recording, replay and bot from the command line to the exit code. Prepare must
 * come first, as it settles the seed the World is made with; Begin then hands the loaded
 * recording, the output file and the bot callbacks to services of that World. The callbacks set
 * finished, which the headless loop polls, and botFailed, which End turns into a failing exit
 * code. The session keeps pointers to the Options and the World, so both must outlive its use of
 * them.
 */
#include "app/PlaySession.h"

#include <cstdio>

#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/NaiveBot.h"
#include "game/replay/ContentHash.h"
#include "game/replay/InputRecorder.h"
#include "game/replay/InputReplayer.h"
#include "game/replay/StateHash.h"
#include "game/spine/RunStart.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

namespace brickworks {

namespace {
/// A headless auto-played run gives up on a level it has failed this many times in a row.
constexpr int FailuresToGiveUp = 3;
}  // namespace

std::optional<int> PlaySession::Prepare(const Options& o, const std::filesystem::path& contentDir) {
    options = &o;
    seed = o.seed;
    // Only a recording or a replay needs the content hash; other runs skip it and contentHash
    // stays 0.
    if (o.record.empty() && o.replay.empty()) return std::nullopt;

    std::string error;
    std::optional<std::uint64_t> hash = ContentHash(contentDir, error);
    if (!hash) {
        kiln::Log::Error("{}", error);
        return 1;
    }
    contentHash = *hash;
    if (!o.record.empty()) {
        // Made now, so a path that can't be written stops the run before it is played.
        recordTo = RecordingFile::Create(o.record, error);
        if (!recordTo) {
            kiln::Log::Error("--record: {}", error);
            return 1;
        }
    }
    if (o.replay.empty()) return std::nullopt;

    replay = InputRecording::Read(o.replay, error);
    if (!replay) {
        kiln::Log::Error("--replay: {}", error);
        return 1;
    }
    if (replay->contentHash != contentHash) {
        kiln::Log::Error(
            "--replay {}: it was recorded on content {} but the content in {} is {}: a replay needs the "
            "content it was recorded with",
            o.replay, StateHashText(replay->contentHash), contentDir.string(), StateHashText(contentHash));
        return 1;
    }
    // seedGiven is tested because o.seed is 1 even without --seed: a recording made with seed 7
    // would otherwise be refused on a plain --replay.
    if (o.seedGiven && o.seed != replay->seed) {
        kiln::Log::Error(
            "--replay {}: it was recorded with seed {}, not the --seed {} given: a replay runs on its "
            "recorded seed (leave --seed out)",
            o.replay, replay->seed, o.seed);
        return 1;
    }
    if (o.level && *o.level != replay->level) {
        kiln::Log::Error("--replay {}: it was recorded from level {}, not the --level {} given", o.replay,
                         replay->level, *o.level);
        return 1;
    }
    seed = replay->seed;
    return std::nullopt;
}

void PlaySession::Begin(kiln::World& w, bool headless) {
    world = &w;
    const Options& o = *options;
    if (replay) {
        RunStart::Of(w).Choose(replay->level, replay->coins);
        kiln::Log::Info("Replaying {} frames from '{}' (seed {}, level {}, {} coins)", replay->frames.size(),
                        o.replay, replay->seed, replay->level, replay->coins);
        // The log line above reads the recording, so it comes before the move. A moved-from
        // optional still counts as holding a value, so reset empties it.
        w.Service<InputReplayer>().Begin(std::move(*replay));
        replay.reset();
    } else if (o.level) {
        RunStart::Of(w).Choose(*o.level);
    }
    if (recordTo) w.Service<InputRecorder>().Begin(seed, contentHash, std::move(recordTo));

    if (!o.autoplay) return;
    levelsToFinish = o.levels.value_or(0);
    if (o.autoplayBot == "naive") {
        BeginNaive(w, headless);
        return;
    }
    AutoPlayer& bot = w.Service<AutoPlayer>();
    // The callback holds this, so the session must stay at its address for as long as the bot can
    // report.
    bot.onLevelReport = [this, headless](const LevelReport& report) {
        if (headless) {
            std::printf("%s\n", report.Line().c_str());
            std::fflush(stdout);
        }
        if (report.result == "done") {
            ++levelsDone;
            // One finished level clears the streak: failed, failed, done, failed leaves it at 1.
            failuresInARow = 0;
        } else if (report.result == "failed") {
            ++failuresInARow;
        }
        // Without --levels, each level of the list once.
        const int goal = levelsToFinish > 0 ? levelsToFinish : std::max(1, report.levelsInList);
        // In a window the counts go on, but nothing here ends the run.
        if (!headless) return;
        // A single stuck report, or a third failure in a row, ends the run as failed.
        if (report.result == "stuck" || failuresInARow >= FailuresToGiveUp) {
            botFailed = true;
            finished = true;
        } else if (levelsDone >= goal) {
            finished = true;
        }
    };
}

void PlaySession::BeginNaive(kiln::World& w, bool headless) {
    const Options& o = *options;
    NaiveBot& bot = w.Service<NaiveBot>();
    bot.Seed(seed);
    // A newcomer fails levels and starts them again: nothing but the limits ends its run.
    if (headless && !o.frames && !o.seconds && !o.levels) naiveSeconds = NaivePlayTime;
    bot.onLevelReport = [this, headless](const LevelReport& report) {
        if (!headless) return;
        std::printf("%s\n", report.Line().c_str());
        std::fflush(stdout);
        // levelsDone rises only for a done level and only with --levels: with --levels 2, the
        // reports done, failed, done end the run at the third. Failures leave botFailed unset
        // here.
        if (report.result == "done" && levelsToFinish > 0 && ++levelsDone >= levelsToFinish) finished = true;
    };
}

bool PlaySession::Finished() const {
    if (finished) return true;
    // The 1e-9 makes up for rounding in the game time: 599.9999999999 s counts as the full 600.
    return naiveSeconds && world && world->GetClock().Time() + 1e-9 >= *naiveSeconds;
}

bool PlaySession::BeforeFrame(float& step) {
    // Without a replayer the step stays as it is and the run goes on.
    if (world)
        if (auto* replayer = world->FindService<InputReplayer>()) return replayer->BeforeFrame(step);
    return true;
}

int PlaySession::End(int code) {
    if (!world) return code;
    if (auto* replayer = world->FindService<InputReplayer>())
        kiln::Log::Info("Replay: {} frames played{}", replayer->FramesPlayed(),
                        replayer->Finished() ? ", the whole recording" : "");
    // A recording that can't be finished turns exit code 0 into 1; a failing code from the loop is
    // kept.
    if (auto* recorder = world->FindService<InputRecorder>())
        if (!recorder->Finish()) code = code ? code : 1;
    std::printf("state hash %s\n", StateHashText(StateHash(*world)).c_str());
    std::fflush(stdout);
    if (botFailed && code == 0) code = 1;
    return code;
}

}  // namespace brickworks
