// Routines: where in the frame each wait resumes, stopping (nothing after the wait runs),
// routines awaiting routines, and what ends a routine.

#include <algorithm>
#include <memory>

#include "CoreFixture.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"

namespace kiln::test {
namespace {

// SubRoutine awaits a Routine directly, inside the waiter; OtherRoutine awaits the handle of a
// routine that runs on a second component and so has a life of its own.
enum class WaitKind { NextFrame, Seconds, PhysicsStep, Condition, SubRoutine, OtherRoutine };

struct WaitSpec {
    WaitKind kind;
    double seconds = 0;  ///< for Seconds and for what SubRoutine / OtherRoutine wait
    std::int64_t untilFrame = 0;  ///< for Condition: true from this frame count on
};

/// Logs "tag:begin", waits once as `wait` says, logs "tag:end". `other` runs the awaited
/// routine of OtherRoutine; `token` lets a test see when the routine's frame is gone.
Routine WaitOnce(Lines* log, World* world, std::string tag, WaitSpec wait, Recorder* other = nullptr,
                 std::shared_ptr<int> token = nullptr) {
    (void)token;
    log->push_back(tag + ":begin");
    switch (wait.kind) {
        case WaitKind::NextFrame: co_await NextFrame(); break;
        case WaitKind::Seconds: co_await WaitSeconds(wait.seconds); break;
        case WaitKind::PhysicsStep: co_await WaitPhysicsStep(); break;
        case WaitKind::Condition: {
            // The frame number is copied into the condition. With untilFrame 0 it already holds
            // when first asked, and the routine then goes on without suspending.
            auto due = [world, f = wait.untilFrame] { return world->GetClock().FrameCount() >= f; };
            co_await WaitUntil(due);
            break;
        }
        case WaitKind::SubRoutine: {
            WaitSpec sub{WaitKind::Seconds, wait.seconds};
            // The ".sub" suffix keeps these lines apart from the outer routine's: "R.sub:begin"
            // does not contain "R:", so a filter on "R:" still sees the outer lines alone.
            co_await WaitOnce(log, world, tag + ".sub", sub);
            break;
        }
        case WaitKind::OtherRoutine: {
            WaitSpec sub{WaitKind::Seconds, wait.seconds};
            // Here `other` must not be null. The awaited routine belongs to it, so stopping the
            // waiter's component does not stop this one; it runs on until its own seconds are
            // over.
            co_await other->Run(WaitOnce(log, world, "other", sub));
            break;
        }
    }
    log->push_back(tag + ":end");
}

// None stands both for a line that was not logged and for one logged from "A:LateUpdate" on.
enum class Phase { Inline, Physics, Routines, None };

// Tests compare phases through these names so that a failed expectation prints a word instead of a
// number.
const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::Inline: return "inline";
        case Phase::Physics: return "physics";
        case Phase::Routines: return "routines";
        case Phase::None: return "none";
    }
    return "?";
}

/// A routine fixture: recorders A and Z (made in that order, so the routine phase lies
/// between "Z:Update" and "A:LateUpdate"), one frame already run.
class Routines : public CoreTest {
protected:
    Recorder* a = nullptr;
    Recorder* z = nullptr;

    // A records before Z, which fixes the marker lines PhaseOf searches for. The frame run here
    // leaves the frame count at 1, the base of the frame numbers the tests expect, and Taken()
    // drops the start-up lines from the log.
    void SetUp() override {
        a = &Make("A");
        z = &Make("Z");
        a->recordFixedUpdate = z->recordFixedUpdate = true;
        RunFrames(1);
        Taken();
    }

    /// Where in `lines` the line `what` was written.
    static Phase PhaseOf(const Lines& lines, const std::string& what) {
        // Gives the index of a line, or lines.size() when it is missing. A missing marker
        // therefore sorts after every line that was found.
        auto at = [&](const std::string& l) {
            return std::find(lines.begin(), lines.end(), l) - lines.begin();
        };
        auto i = at(what);
        if (i == static_cast<std::ptrdiff_t>(lines.size())) return Phase::None;
        // The markers are tested in frame order, so the first one that lies after the line
        // decides. With "A:Update", "R:begin", "Z:Update" the line has index 1: not before A's
        // Update, but before Z's, hence Inline, which means it was written during A's Update.
        if (i < at("A:Update")) return Phase::Physics;
        if (i < at("Z:Update")) return Phase::Inline;
        if (i < at("A:LateUpdate")) return Phase::Routines;
        return Phase::None;
    }

    /// Runs frames until `what` is logged (at most `maxFrames`); returns the frame count and
    /// that frame's lines.
    std::pair<std::int64_t, Lines> RunUntil(const std::string& what, int maxFrames = 120) {
        // Only the lines of the frame that holds `what` are returned; those of the earlier frames
        // are dropped. If the limit is reached first, the result is -1 with no lines, which cannot
        // be mistaken for a frame count.
        for (int i = 0; i < maxFrames; ++i) {
            Lines lines = Frame();
            if (std::find(lines.begin(), lines.end(), what) != lines.end())
                return {world.GetClock().FrameCount(), lines};
        }
        return {-1, {}};
    }

    /// Makes A start `make()` during its next Update (frame 2).
    template <class Make>
    void StartInNextUpdate(Make make) {
        // The action removes itself, so the routine is started once and not again in each later
        // Update.
        a->actions["Update"] = [this, make] {
            a->actions.erase("Update");
            make();
        };
    }
};

TEST_F(Routines, FirstStepRunsInsideStartRoutine) {
    a->Run(WaitOnce(&log, &world, "R", {WaitKind::NextFrame}));
    EXPECT_EQ(Taken(), (Lines{"R:begin"}));
    // The routine is still counted because its NextFrame wait is pending; no frame runs in this
    // test.
    EXPECT_EQ(a->RoutineCount(), 1u);
    // A routine that never waits is over when StartRoutine returns.
    RoutineHandle h = a->Run(WaitOnce(&log, &world, "Q", {WaitKind::Condition, 0, 0}));
    EXPECT_EQ(Taken(), (Lines{"Q:begin", "Q:end"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(h.State().expired()) << "an ended routine's state must be let go";
    // Still R alone: Q came to its end inside Run and is not counted.
    EXPECT_EQ(a->RoutineCount(), 1u);
}

struct ResumeCase {
    const char* name;
    WaitSpec wait;
    std::int64_t frame;  ///< frame count in which the routine resumes (it starts in frame 2)
    Phase phase;
};

// Joins the Routines fixture with a parameter, so each ResumeCase gets its own world with one
// frame already run.
class RoutineResume : public Routines, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(RoutineResume, ResumesInTheRightFrameAndPhase) {
    const ResumeCase& c = GetParam();
    // Frame 2 starts at game time 2/60 s; its physics step (0.02 s) ran before Update.
    StartInNextUpdate([this, c] { a->Run(WaitOnce(&log, &world, "R", c.wait, z)); });
    // The routine starts in the first frame run here, so a wait that is over at once is still
    // found, in frame 2.
    auto [frame, lines] = RunUntil("R:end");
    EXPECT_EQ(frame, c.frame);
    EXPECT_STREQ(PhaseName(PhaseOf(lines, "R:end")), PhaseName(c.phase));
    if (c.wait.kind == WaitKind::OtherRoutine) {
        // The waiter resumes right when the awaited routine ends.
        auto end = std::find(lines.begin(), lines.end(), "other:end");
        // Stops the test here if the line is missing, since the next line reads the element after
        // it.
        ASSERT_NE(end, lines.end());
        EXPECT_EQ(*(end + 1), "R:end");
    }
}

// Zero and negative seconds are due at once but still wait for the routine phase of frame 2,
// whereas a condition that already holds does not suspend at all and stays Inline. For 0.06 s the
// due time is 2/60 + 0.06 = 0.093 s: frame 5 (0.083 s) is too early, frame 6 (0.1 s) is the first
// to reach it. The physics step after the one at 0.02 s is at 0.04 s, which frame 3 (0.05 s)
// covers.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineResume,
    ::testing::Values(ResumeCase{"NextFrame", {WaitKind::NextFrame}, 3, Phase::Routines},
                      ResumeCase{"ZeroSeconds", {WaitKind::Seconds, 0.0}, 2, Phase::Routines},
                      ResumeCase{"NegativeSeconds", {WaitKind::Seconds, -1.0}, 2, Phase::Routines},
                      // 2/60 + 0.05 = 5/60: due exactly at frame 5's time.
                      ResumeCase{"SecondsOnTheFrame", {WaitKind::Seconds, 0.05}, 5, Phase::Routines},
                      ResumeCase{"SecondsBetweenFrames", {WaitKind::Seconds, 0.06}, 6, Phase::Routines},
                      ResumeCase{"PhysicsStep", {WaitKind::PhysicsStep}, 3, Phase::Physics},
                      ResumeCase{"ConditionLater", {WaitKind::Condition, 0, 4}, 4, Phase::Routines},
                      ResumeCase{"ConditionAlreadyTrue", {WaitKind::Condition, 0, 0}, 2, Phase::Inline},
                      ResumeCase{"SubRoutine", {WaitKind::SubRoutine, 0.05}, 5, Phase::Routines},
                      ResumeCase{"OtherRoutine", {WaitKind::OtherRoutine, 0.05}, 5, Phase::Routines}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Routines, SecondsFollowScaledGameTime) {
    world.GetClock().SetTimeScale(0.5f);
    a->Run(WaitOnce(&log, &world, "R", {WaitKind::Seconds, 0.5}));
    // 0.5 s of game time at half speed is 60 frames of 1/60 s.
    auto [frame, lines] = RunUntil("R:end");
    // The 1 is the frame SetUp ran before the wait began.
    EXPECT_EQ(frame, 1 + 60);
}

// Each pass through the loop waits anew, so a single physics step can log at most one line; two
// lines for one step would mean that a renewed wait was resumed by the step that had just ended
// the old one.
Routine PhysicsCounter(Lines* log, World* world, int steps) {
    for (int i = 0; i < steps; ++i) {
        co_await WaitPhysicsStep();
        log->push_back("step@" + std::to_string(world->GetClock().FrameCount()));
    }
}

TEST_F(Routines, PhysicsStepWaitsResumeOncePerStep) {
    a->Run(PhysicsCounter(&log, &world, 5));
    RunFrames(6);  // frames 2..7 reach game time 7/60 s: steps at 0.02 .. 0.10 s, none in frame 7
    EXPECT_EQ(Only(Taken(), "step@"), (Lines{"step@2", "step@3", "step@4", "step@5", "step@6"}));
}

Routine SetsFlagAfter(double seconds, std::shared_ptr<bool> flag) {
    co_await WaitSeconds(seconds);
    *flag = true;
}

// Chains three waits, of which the last two begin inside the routine phase, to show that a wait
// begun there is not looked at again in the same phase.
Routine WaitsForFlag(Lines* log, World* world, double seconds, std::shared_ptr<bool> flag) {
    co_await WaitSeconds(seconds);
    auto flagSet = [flag] { return *flag; };  // named: see the note on lambdas in Routine.h
    co_await WaitUntil(flagSet);
    log->push_back("flag@" + std::to_string(world->GetClock().FrameCount()));
    co_await WaitSeconds(0);
    log->push_back("zero@" + std::to_string(world->GetClock().FrameCount()));
}

TEST_F(Routines, WaitsBegunInTheRoutinePhaseResumeInALaterFrame) {
    auto flag = std::make_shared<bool>(false);
    // Both resume in frame 4's routine phase; the second sets the flag after the first has
    // begun to wait for it.
    a->Run(WaitsForFlag(&log, &world, 0.05, flag));
    // Must be started second. Both waits are due at 1/60 + 0.05 = 4/60 s, and they resume in the
    // order they were started.
    a->Run(SetsFlagAfter(0.05, flag));
    RunFrames(6);
    // In frame 4 the flag is still false when the first routine asks, so it resumes in frame 5.
    // Its zero-second wait then begins in that frame's routine phase and ends in frame 6, unlike
    // one begun in Update, which ends in the same frame.
    EXPECT_EQ(Only(Taken(), "@"), (Lines{"flag@5", "zero@6"}));
}

// ---------------------------------------------------------------- stopping

enum class StopKind {
    StopRoutine,
    ComponentStopAll,
    ObjectStopAll,
    DeactivateObject,
    DeactivateParent,
    DestroyComponent,
    DestroyObject,
    DestroyParent
};

struct StopCase {
    const char* name;
    WaitKind wait;
    StopKind stop;
};

class RoutineStop : public CoreTest, public ::testing::WithParamInterface<StopCase> {};

// Starts a routine in A's Update, stops it in A's LateUpdate of the same frame, then checks that
// its frame is freed at once and that its state is gone once the wait would have ended. Runs for
// each pair of wait and way to stop.
TEST_P(RoutineStop, NothingAfterTheWaitRunsAndTheFrameIsFreed) {
    const StopCase& c = GetParam();
    Recorder& parent = Make("P");
    Recorder& a = MakeChild(parent, "A");
    // Stands outside P, so no way of stopping reaches it. In the OtherRoutine cases the awaited
    // routine on B lives on and ends by itself.
    Recorder& other = Make("B");
    RunFrames(1);

    // The coroutine frame holds a copy of this pointer, so a use count of 1 means that the frame
    // is gone. The actions below capture by reference and add no count.
    auto token = std::make_shared<int>(0);
    RoutineHandle handle;
    a.actions["Update"] = [&] {
        a.actions.erase("Update");
        // One spec serves all waits: 0.5 s is 30 frames, and frame 1,000,000 is never reached, so
        // the condition stays false for the whole test.
        handle = a.Run(WaitOnce(&log, &world, "R", {c.wait, 0.5, 1'000'000}, &other, token));
    };
    // Stopped after the frame's routine phase, so no wait is over yet.
    a.actions["LateUpdate"] = [&] {
        a.actions.erase("LateUpdate");
        switch (c.stop) {
            case StopKind::StopRoutine: a.StopRoutine(handle); break;
            case StopKind::ComponentStopAll: a.StopAllRoutines(); break;
            case StopKind::ObjectStopAll: a.Owner().StopAllRoutines(); break;
            case StopKind::DeactivateObject: a.Owner().SetActive(false); break;
            case StopKind::DeactivateParent: parent.Owner().SetActive(false); break;
            case StopKind::DestroyComponent: world.Destroy(a); break;
            case StopKind::DestroyObject: world.Destroy(a.Owner()); break;
            case StopKind::DestroyParent: world.Destroy(parent.Owner()); break;
        }
    };
    // This one frame holds the start, the stop and, for the Destroy cases, the removal at its end,
    // so all eight ways can be checked by the same lines below.
    RunFrames(1);
    ASSERT_EQ(Only(Taken(), "R:"), (Lines{"R:begin"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(token.use_count(), 1) << "the stopped routine's frame must be destroyed";

    // Twice the 30 frames that the 0.5 s waits need, so a wait that still held the stopped routine
    // would have come due, and B's routine has ended too.
    RunFrames(60);
    EXPECT_TRUE(Only(Taken(), "R:end").empty());
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
    EXPECT_TRUE(handle.State().expired()) << "once its waits are over nothing may keep the state";
}

const StopKind AllStops[] = {StopKind::StopRoutine,      StopKind::ComponentStopAll,
                             StopKind::ObjectStopAll,    StopKind::DeactivateObject,
                             StopKind::DeactivateParent, StopKind::DestroyComponent,
                             StopKind::DestroyObject,    StopKind::DestroyParent};
// Matched to AllStops by index: a new way to stop needs an entry at the same place in both arrays,
// and a case in the switch above.
const char* StopNames[] = {"StopRoutine",      "ComponentStopAll", "ObjectStopAll", "DeactivateObject",
                           "DeactivateParent", "DestroyComponent", "DestroyObject", "DestroyParent"};
const WaitKind AllWaits[] = {WaitKind::NextFrame, WaitKind::Seconds,    WaitKind::PhysicsStep,
                             WaitKind::Condition, WaitKind::SubRoutine, WaitKind::OtherRoutine};
// Matched to AllWaits by index, in the same way.
const char* WaitNames[] = {"NextFrame", "Seconds", "PhysicsStep", "Condition", "SubRoutine", "OtherRoutine"};

std::vector<StopCase> AllStopCases() {
    std::vector<StopCase> out;
    static std::vector<std::string> names;  // keeps the case names alive for the test names
    // Reserves all 6 * 8 = 48 names up front. The cases keep c_str() pointers into these strings,
    // and a vector that grew while being filled would move the strings and leave those pointers
    // dangling.
    names.reserve(std::size(AllWaits) * std::size(AllStops));
    for (std::size_t w = 0; w < std::size(AllWaits); ++w)
        for (std::size_t s = 0; s < std::size(AllStops); ++s) {
            // Wait and stop are joined into one name, such as "NextFrame_StopRoutine", which is
            // unique for each pair and holds only characters GoogleTest allows in test names.
            names.push_back(std::string(WaitNames[w]) + "_" + StopNames[s]);
            out.push_back({names.back().c_str(), AllWaits[w], AllStops[s]});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(WaitsTimesStops, RoutineStop, ::testing::ValuesIn(AllStopCases()),
                         [](const auto& test) { return std::string(test.param.name); });

Routine StopsItself(Lines* log, Component* self) {
    log->push_back("R:begin");
    self->StopAllRoutines();
    log->push_back("R:still running");  // a routine that stops itself runs on to its next wait
    co_await NextFrame();
    log->push_back("R:end");
}

TEST_F(Routines, RoutineThatStopsItselfEndsAtItsNextWait) {
    // The stop happens during the first step, before Run has returned, so the handle that comes
    // back is already not running.
    RoutineHandle h = a->Run(StopsItself(&log, a));
    EXPECT_EQ(Taken(), (Lines{"R:begin", "R:still running"}));
    EXPECT_FALSE(h.IsRunning());
    RunFrames(3);
    EXPECT_TRUE(Only(Taken(), "R:").empty());
}

// Runs as the sub-routine of AwaitsSub and stops everything on the component, including the
// routine that is at that moment about to wait for it.
Routine StopsAllThenWaits(Lines* log, Component* self) {
    log->push_back("sub:begin");
    self->StopAllRoutines();
    co_await NextFrame();
    log->push_back("sub:end");
}

Routine AwaitsSub(Lines* log, Component* self) {
    log->push_back("R:begin");
    co_await StopsAllThenWaits(log, self);
    log->push_back("R:end");
}

TEST_F(Routines, RoutineStoppedByItsSubRoutinesFirstStepDoesNotGoOn) {
    RoutineHandle h = a->Run(AwaitsSub(&log, a));
    // One frame would be enough for the NextFrame wait; the others give a wrongly kept outer
    // routine time to show itself.
    RunFrames(3);
    Lines lines = Taken();
    EXPECT_EQ(Only(lines, "R:"), (Lines{"R:begin"}));
    EXPECT_EQ(Only(lines, "sub:"), (Lines{"sub:begin"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Routine AwaitsHandle(Lines* log, RoutineHandle awaited) {
    log->push_back("W:begin");
    co_await awaited;
    log->push_back("W:end");
}

enum class AwaitedEnd { Ends, Stopped, ComponentDestroyed, ObjectDeactivated };

class AwaitedRoutine : public Routines, public ::testing::WithParamInterface<AwaitedEnd> {};

// The awaited routine belongs to Z and the waiter to A, so Z can lose its routine while the
// waiter's own component stays untouched.
TEST_P(AwaitedRoutine, WaiterResumesOnlyWhenTheAwaitedRoutineEnds) {
    RoutineHandle awaited = z->Run(WaitOnce(&log, &world, "Z", {WaitKind::Seconds, 0.2}));
    RoutineHandle waiter = a->Run(AwaitsHandle(&log, awaited));
    // The awaited 0.2 s are 12 frames, so after two frames both routines are still waiting when
    // the switch acts.
    RunFrames(2);
    switch (GetParam()) {
        case AwaitedEnd::Ends: break;
        case AwaitedEnd::Stopped: z->StopRoutine(awaited); break;
        case AwaitedEnd::ComponentDestroyed: world.Destroy(*z); break;
        case AwaitedEnd::ObjectDeactivated: z->Owner().SetActive(false); break;
    }
    RunFrames(60);
    EXPECT_FALSE(awaited.IsRunning());
    if (GetParam() == AwaitedEnd::Ends) {
        EXPECT_EQ(Only(Taken(), "W:"), (Lines{"W:begin", "W:end"}));
        EXPECT_FALSE(waiter.IsRunning());
        return;
    }
    // A routine that was removed rather than ended leaves its waiter waiting.
    EXPECT_EQ(Only(Taken(), "W:"), (Lines{"W:begin"}));
    EXPECT_TRUE(waiter.IsRunning());
    // The waiter will not be resumed any more, so removing its own component is what ends it.
    world.Destroy(*a);
    RunFrames(1);
    EXPECT_FALSE(waiter.IsRunning());
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, AwaitedRoutine,
                         ::testing::Values(AwaitedEnd::Ends, AwaitedEnd::Stopped,
                                           AwaitedEnd::ComponentDestroyed, AwaitedEnd::ObjectDeactivated));

TEST_F(Routines, StartingOnAnInactiveObjectFailsWithAnError) {
    LogCapture capture;
    a->Owner().SetActive(false);
    RoutineHandle h = a->Run(WaitOnce(&log, &world, "R", {WaitKind::NextFrame}));
    EXPECT_FALSE(h.IsRunning());
    // The failed start logs one error that names the object; the line after shows that not even
    // the routine's first step ran.
    EXPECT_EQ(capture.Count(LogLevel::Error, "'A'"), 1);
    EXPECT_TRUE(Only(Taken(), "R:").empty());
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutinesAndReactivationDoesNotRestartThem) {
    a->Run(WaitOnce(&log, &world, "R", {WaitKind::Seconds, 0.1}));
    a->SetEnabled(false);
    // 0.1 s are 6 frames after frame 1. The disabled component does not delay its routine.
    EXPECT_EQ(RunUntil("R:end").first, 1 + 6);

    a->SetEnabled(true);
    a->Run(WaitOnce(&log, &world, "S", {WaitKind::Seconds, 0.1}));
    // Turning the object off drops the routine at once, so turning it on again within the same
    // frame gap does not bring it back.
    a->Owner().SetActive(false);
    a->Owner().SetActive(true);
    // The routine would need 6 frames; -1 after 20 means that it never ended.
    EXPECT_EQ(RunUntil("S:end", 20).first, -1);
    EXPECT_EQ(a->RoutineCount(), 0u);
}

Routine StartedInOnDestroy(std::shared_ptr<int> token) {
    (void)token;
    // Never ends by itself, so only the removal of its component can free it and its copy of the
    // token.
    for (;;) co_await NextFrame();
}

TEST_F(Routines, RoutineStartedWhileItsComponentIsRemovedDoesNotOutliveIt) {
    auto token = std::make_shared<int>(0);
    // Starts the routine at the last moment, when the component is already being removed. The
    // action holds the token by reference, so the count checked below reflects the coroutine frame
    // alone.
    a->actions["OnDestroy"] = [&] { a->Run(StartedInOnDestroy(token)); };
    world.Destroy(*a);
    RunFrames(2);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace kiln::test
