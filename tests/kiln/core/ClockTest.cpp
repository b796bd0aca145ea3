// The game clock and the physics steps of each frame.

#include <algorithm>

#include "CoreFixture.h"

namespace kiln::test {
namespace {

/// Counts the physics steps of each frame and what the clock reads inside them.
class StepCounter : public Component {
    KILN_OBJECT(StepCounter, Component)
public:
    // The count runs over the component's whole life, while the fields below are overwritten by
    // each step and so hold what the latest one saw.
    int steps = 0;
    double lastTime = 0;
    float lastDelta = 0;
    bool lastInStep = false;

protected:
    void FixedUpdate() override {
        ++steps;
        lastTime = GetWorld().GetClock().Time();
        lastDelta = GetWorld().GetClock().DeltaTime();
        lastInStep = GetWorld().GetClock().InPhysicsStep();
    }
};

// The steps field is the expected total over all the frames of the case, not a number per frame.
struct StepCase {
    const char* name;
    float timeScale;
    float frameStep;
    int frames;
    int steps;
};

// Each case gets its own fixture and so a new world, which lets the frame count and the time be
// compared with totals from zero.
class PhysicsSteps : public CoreTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, StepsFollowScaledGameTime) {
    const StepCase& c = GetParam();
    auto& counter = world.CreateObject("counter").AddComponent<StepCounter>();
    world.GetClock().SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) world.RunFrame(c.frameStep);
    EXPECT_EQ(counter.steps, c.steps);
    EXPECT_EQ(world.GetClock().FrameCount(), c.frames);
    // The frame is cut to the maximum before it is scaled. HalfSpeed, for example, gives 12 frames
    // * 1/60 s * 0.5 = 0.1 s.
    EXPECT_NEAR(world.GetClock().Time(),
                c.frames * std::min(c.frameStep, Clock::MaximumDeltaTime) * c.timeScale, 1e-5);
}

// Each expected count is the scaled time divided by the 0.02 s step, rounded down. DoubleSpeed
// runs 6/60 * 2 = 0.2 s, which is 10 steps, and the long frame gives 0.333 / 0.02 = 16.7, so 16.
INSTANTIATE_TEST_SUITE_P(Scales, PhysicsSteps,
                         ::testing::Values(StepCase{"SixtyFps", 1.0f, FrameStep, 6, 5},
                                           StepCase{"OneSecond", 1.0f, FrameStep, 60, 50},
                                           StepCase{"DoubleSpeed", 2.0f, FrameStep, 6, 10},
                                           StepCase{"HalfSpeed", 0.5f, FrameStep, 12, 5},
                                           StepCase{"Paused", 0.0f, FrameStep, 60, 0},
                                           StepCase{"ThirtyFps", 1.0f, 1.0f / 30, 3, 5},
                                           // One slow frame is cut to a third of a second: 16 steps, not 50.
                                           StepCase{"LongFrameIsCut", 1.0f, 1.0f, 1, 16}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CoreTest, StepsAreSpreadOverTheFramesAndReadThePhysicsClock) {
    auto& counter = world.CreateObject("counter").AddComponent<StepCounter>();
    std::vector<int> perFrame;
    for (int i = 0; i < 6; ++i) {
        int before = counter.steps;
        world.RunFrame(FrameStep);
        perFrame.push_back(counter.steps - before);
    }
    // After one frame 0.0167 s have passed, less than a step of 0.02 s. The second frame reaches
    // 0.0333 s and runs the first step, and the sixth reaches 0.1 s and runs the fifth.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1}));
    // Inside a step the clock answers with the physics clock; outside with the frame's.
    EXPECT_TRUE(counter.lastInStep);
    // Five steps and six frames both end at 0.1 s, so here the time alone can't tell the two
    // clocks apart. The delta and the InPhysicsStep flag do.
    EXPECT_NEAR(counter.lastTime, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(counter.lastDelta, 0.02f);
    const Clock& clock = world.GetClock();
    EXPECT_FALSE(clock.InPhysicsStep());
    EXPECT_NEAR(clock.Time(), 0.1, 1e-6);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), FrameStep);
    EXPECT_NEAR(clock.FixedTime(), 0.1, 1e-6);
}

TEST_F(CoreTest, TimeScaleScalesGameTimeButNotUnscaledTime) {
    world.GetClock().SetTimeScale(0.25f);
    RunFrames(4);
    const Clock& clock = world.GetClock();
    // Four frames of 1/60 s at a quarter speed give about 0.0167 s of game time, against 0.0667 s
    // unscaled.
    EXPECT_NEAR(clock.Time(), 4 * FrameStep * 0.25, 1e-6);
    EXPECT_NEAR(clock.UnscaledTime(), 4 * FrameStep, 1e-6);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), FrameStep * 0.25f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), FrameStep);
    world.GetClock().SetTimeScale(-1);
    EXPECT_EQ(world.GetClock().TimeScale(), 0.0f) << "a negative scale stops time rather than reversing it";
}

/// A world system that writes its step into the same log as the recorders.
class StepSystem : public WorldSystem {
public:
    // The system keeps a reference, so the log it is given must outlive it.
    explicit StepSystem(Lines& lines) : log(lines) {}
    void OnInput() override { log.push_back("System:Input"); }
    void OnPhysicsStep(float) override { log.push_back("System:Step"); }
    void OnRender() override { log.push_back("System:Render"); }
    void OnEndOfFrame() override { log.push_back("System:EndOfFrame"); }
    Lines& log;
};

// The log comes in as a pointer that is used again after the wait, so it must stay valid until the
// routine has resumed.
Routine AfterStep(Lines* log) {
    co_await WaitPhysicsStep();
    log->push_back("R:AfterStep");
}

TEST_F(CoreTest, FrameRunsInputStartPhysicsUpdateRoutinesLateRenderEndInOrder) {
    StepSystem system(log);
    world.AddSystem(system);
    // The 1/60 s left over from this frame makes the next one reach 0.0333 s, so exactly one
    // physics step falls in the frame under test.
    RunFrames(1);  // frame 1 has no physics step at 60 fps
    Recorder& a = Make("A");
    a.recordFixedUpdate = true;
    a.Run(AfterStep(&log));
    // Destroying the recorder from its own Update takes effect late: its LateUpdate still runs,
    // and OnDisable and OnDestroy follow only after rendering.
    a.actions["Update"] = [&] { world.Destroy(a); };
    EXPECT_EQ(Frame(),
              (Lines{"System:Input", "A:Start", "A:FixedUpdate", "System:Step", "R:AfterStep", "A:Update",
                     "A:LateUpdate", "System:Render", "A:OnDisable", "A:OnDestroy", "System:EndOfFrame"}));
    // The system is a local and the world belongs to the fixture, so it must be taken out before
    // it goes out of scope.
    world.RemoveSystem(system);
}

}  // namespace
}  // namespace kiln::test
