// Recorded input: a run the auto-player plays (walking, handing over, tapping Next into the
// next level) is recorded, replayed in a fresh World and ends in the same state hash; a
// recording with one joystick value changed does not. The recording file reads back as it was
// written, and a damaged one is refused with its file, line and what was expected.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "game/autoplay/AutoPlayer.h"
#include "game/replay/InputRecorder.h"
#include "game/replay/InputReplayer.h"
#include "game/replay/StateHash.h"
#include "game/spine/RunStart.h"
#include "tests/support/GameRun.h"

namespace {

// Plays one game twice, first with the bot and then from its recorded input, and compares the
// state hashes; the later tests check the recording file format on its own. RecordBotRun leaves
// its input in the fixture's recording, which the test then hands to Replay, so the bot run has to
// come first. Both take the hash of the live world and only then end it. The file tests cover an
// exact round trip, writing while the world runs, and the error text for damaged contents and for
// paths that can't be read as a recording.
class ReplayRun : public gametest::GameRun {
protected:
    /// The bot plays level 1 and into level 2 while the input is recorded; returns the hash.
    std::uint64_t RecordBotRun() {
        int reported = 0;
        // Seed 3 goes to Start and to Begin alike: Replay starts its world from the seed stored in
        // the recording, so the two have to agree.
        Start(3, [&](kiln::World& w) {
            RunStart::Of(w).Choose(1);
            w.Service<InputRecorder>().Begin(3, 0x1234);
            // The callback holds a reference to a local counter, so the run must end before this
            // method returns.
            w.Service<AutoPlayer>().onLevelReport = [&](const LevelReport&) { ++reported; };
        });
        while (reported < 1 && world->GetClock().Time() < 120) Frames(1);
        // The wait above stops at the first level report or at 120 seconds of game time. These
        // further frames are recorded too, so the hash also covers play after the level change.
        Frames(240);  // taps Next, walks off in level 2
        // Copied out while the world that owns the recorder still exists. No frame runs between
        // this copy and the hash, so the hash belongs to the state after the last recorded frame.
        recording = world->Service<InputRecorder>().Recording();
        const std::uint64_t hash = StateHash(*world);
        End(false);
        return hash;
    }

    std::uint64_t Replay(const InputRecording& played) {
        Start(played.seed, [&](kiln::World& w) {
            RunStart::Of(w).Choose(played.level, played.coins);
            w.Service<InputReplayer>().Begin(played);
        });
        // BeforeFrame hands back the step for the coming frame, and the loop ends when it returns
        // false. Running with that step instead of a fixed one keeps game time the same as in the
        // recorded run.
        float step = 0;
        while (world->Service<InputReplayer>().BeforeFrame(step)) world->RunFrame(step);
        const std::uint64_t hash = StateHash(*world);
        End(false);
        return hash;
    }

    InputRecording recording;
};

TEST_F(ReplayRun, AReplayedRunEndsInTheSameStateAndAChangedOneDoesNot) {
    const std::uint64_t recorded = RecordBotRun();
    // RecordBotRun returns a value, so it can't use ASSERT macros itself; failures inside it stop
    // the test here.
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(recording.seed, 3u);
    EXPECT_EQ(recording.level, 1);
    int taps = 0, steering = 0;
    for (const auto& f : recording.frames) {
        // Each comparison adds 0 or 1: taps counts touches with phase 'd', steering counts frames
        // with the joystick off centre.
        for (const auto& t : f.touches) taps += t.phase == 'd';
        steering += glm::length(f.joystick) > 0;
    }
    EXPECT_GE(taps, 1) << "the Next tap is in the recording";
    EXPECT_GT(steering, 100);

    EXPECT_EQ(Replay(recording), recorded);

    // The last few frames of walking steered the other way: the run ends elsewhere.
    InputRecording changed = recording;
    // Searching from the end leaves everything before the flipped frames as recorded. Frames with
    // a weak or centred stick are skipped, because negating zero would change nothing.
    int flipped = 0;
    for (auto f = changed.frames.rbegin(); f != changed.frames.rend() && flipped < 10; ++f)
        if (glm::length(f->joystick) > 0.5f) {
            f->joystick = -f->joystick;
            ++flipped;
        }
    // With fewer flips the inequality below would prove little.
    ASSERT_EQ(flipped, 10);
    EXPECT_NE(Replay(changed), recorded);
}

TEST(InputRecordingFile, ReadsBackWhatWasWritten) {
    InputRecording r;
    r.seed = 77;
    // The top bit is set, so a reader that went through a signed or narrower number would not
    // bring this value back.
    r.contentHash = 0xfedcba9876543210ull;
    r.level = 3;
    r.coins = 25;
    // The three frames carry none, two and one finger events. Values such as 1/60, 1/3 and 1e-7
    // have no exact short decimal form, so rounding in the text would show up in the comparison.
    r.frames.push_back({1.0f / 60, {0.1f, 0, -0.70710677f}, {}});
    r.frames.push_back({0.0213f, {0, 0, 0}, {{'d', -1, {0.25f, 0.8f}}, {'m', 4, {1.0f / 3, 0}}}});
    r.frames.push_back({1.0f / 60, {1e-7f, 0, 1}, {{'u', -1, {0.25f, 0.8f}}}});
    const auto file = std::filesystem::temp_directory_path() /
                      ("brickworks-recording-" + std::to_string(::getpid()) + ".rec");
    std::string error;
    ASSERT_TRUE(r.Write(file, error)) << error;
    std::optional<InputRecording> back = InputRecording::Read(file, error);
    // Removed before the assertion, so that a failed read leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->contentHash, r.contentHash);
    EXPECT_EQ(back->level, r.level);
    EXPECT_EQ(back->coins, r.coins);
    EXPECT_EQ(back->frames, r.frames) << "every float comes back to the same bits";
}

TEST(RecordingFileTest, IsWrittenFrameByFrameAndEndsWithTheRunsSeedWithoutASaveManager) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("brickworks-recording-file-" + std::to_string(::getpid()) + ".rec");
    std::string error;
    std::unique_ptr<RecordingFile> out = RecordingFile::Create(file, error);
    ASSERT_TRUE(out) << error;
    kiln::World world(9);
    InputRecorder& recorder = world.Service<InputRecorder>();
    // The recorder takes ownership of the open file; out is null from here on.
    recorder.Begin(9, 0xabcdef, std::move(out));
    for (int i = 0; i < 5; ++i) world.RunFrame(1.0f / 60);
    // No save game manager in this world: the frames wait for the level, written at the end.
    EXPECT_TRUE(recorder.Recording().frames.empty()) << "frames go to the file, not to memory";
    ASSERT_TRUE(recorder.Finish());
    std::optional<InputRecording> back = InputRecording::Read(file, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 9u);
    EXPECT_EQ(back->contentHash, 0xabcdefu);
    EXPECT_EQ(back->frames.size(), 5u);
}

// The line counts from 1. The expected text is matched right after "expected " and may stop early,
// as "'frame STEP X Y Z" does without its closing quote.
struct DamagedCase {
    std::string text;
    int line;
    const char* expected;
};
class DamagedRecording : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRecording, IsRefusedWithTheFileLineAndWhatWasExpected) {
    // One file per process: the cases run side by side.
    const auto file = std::filesystem::temp_directory_path() /
                      ("brickworks-damaged-" + std::to_string(::getpid()) + ".rec");
    // The temporary stream closes at the end of this statement, so the text is on disk before Read
    // opens the file.
    std::ofstream(file) << GetParam().text;
    std::string error;
    EXPECT_FALSE(InputRecording::Read(file, error));
    std::filesystem::remove(file);
    EXPECT_NE(error.find(file.string() + ":" + std::to_string(GetParam().line) + ": expected " +
                         GetParam().expected),
              std::string::npos)
        << error;
}

#define HEADER "brickworks input recording 1\nseed 1\ncontent 00ff\nlevel 1\ncoins 0\n"
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecording,
    ::testing::Values(DamagedCase{"a movie\n", 1, "'brickworks input recording 1'"},
                      DamagedCase{"brickworks input recording 1\nseed -x\n", 2, "'seed N'"},
                      DamagedCase{"brickworks input recording 1\nseed 1\ncontent zz\n", 3, "'content HEX'"},
                      DamagedCase{"brickworks input recording 1\nseed 1\ncontent 00ff\n", 4, "'level N'"},
                      DamagedCase{HEADER "frame 0.016 0 0\n", 6, "'frame STEP X Y Z"},
                      DamagedCase{HEADER "frame 0.016 0 0 0\nframe 0.016 nan 0 0\n", 7, "'frame STEP X Y Z"},
                      DamagedCase{HEADER "frame -1 0 0 0\n", 6, "a step of 0 seconds"},
                      DamagedCase{HEADER "frame 0.016 0 0 0 x 1 0.5 0.5\n", 6, "finger events"},
                      DamagedCase{HEADER "frame 0.016 0 0 0 d 1 0.5\n", 6, "finger events"},
                      DamagedCase{"brickworks input recording 1\nseed 1\ncontent 00ff\nlevel 2147483647\n", 4,
                                  "'level N' (at most 1000000000)"},
                      DamagedCase{"brickworks input recording 1\nseed -1\n", 2, "'seed N'"},
                      DamagedCase{"brickworks input recording 1\nseed 1\ncontent 00ff\nlevel 1\ncoins -5\n",
                                  5, "'coins N' (0 or more)"},
                      DamagedCase{HEADER "frame 0.016 0 0 0 d 9223372036854775807 0.5 0.5\n", 6,
                                  "a finger id from -1 to 999999"},
                      DamagedCase{HEADER "frame 0.016 0 0 0" +
                                      [] {
                                          std::string lines;
                                          // One event past the limit of 64. All of them move the
                                          // same finger, so the limit on fingers doesn't come into
                                          // play.
                                          for (int i = 0; i < 65; ++i) lines += " m 0 0.5 0.5";
                                          return lines;
                                      }() +
                                      "\n",
                                  6, "at most 64 finger events in a frame"},
                      // Fingers put down over several frames and never lifted count too.
                      DamagedCase{HEADER +
                                      [] {
                                          std::string lines;
                                          for (int i = 0; i < 33; ++i)
                                              lines +=
                                                  "frame 0.016 0 0 0 d " + std::to_string(i) + " 0.5 0.5\n";
                                          return lines;
                                      }(),
                                  38, "at most 32 fingers down at once"}));

/// Files that are not recordings at all: never read past what the reader takes, never waited on,
/// and refused with the true reason.
TEST(InputRecordingFile, OnlyARegularFileWithinTheLimitIsRead) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("brickworks-recording-kinds-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; mkfifo fails if the name
    // exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.rec");
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opened
    // it before checking its kind would hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo.rec").c_str(), 0600), 0);
    std::ofstream(dir / "huge.rec") << HEADER;
    // One byte over: 64 * 1024 * 1024 + 1 = 67108865, the size named in the expected message.
    fs::resize_file(dir / "huge.rec", InputRecording::maxBytes + 1);  // sparse
    struct Kind {
        fs::path file;
        std::string reason;
    };
    for (const Kind& k :
         {Kind{dir / "missing.rec", "no such file"},
          Kind{dir / "folder.rec", "the file is not a regular file (a folder)"},
          Kind{dir / "fifo.rec", "the file is not a regular file (a FIFO)"},
          Kind{"/dev/zero", "the file is not a regular file (a character device)"},
          Kind{dir / "huge.rec", "the file is larger than the limit of 64 MiB (67108865 bytes)"}}) {
        std::string error;
        EXPECT_FALSE(InputRecording::Read(k.file, error));
        // The whole message is compared, so unlike in the damaged cases any added or changed word
        // fails.
        EXPECT_EQ(error, "can't read '" + k.file.string() + "': " + k.reason);
    }
    fs::remove_all(dir);
}

}  // namespace
