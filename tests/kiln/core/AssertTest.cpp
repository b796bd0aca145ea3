// KILN_ASSERT: the contracts that would otherwise run on into undefined behaviour stop the
// program with a message that names the fault (the tests build with the checks on).

#include <memory>

#include "CoreFixture.h"
#include "kiln/core/Assert.h"

namespace kiln::test {
namespace {

#if defined(KILN_NO_ASSERTS)
#define SKIP_WITHOUT_ASSERTS() GTEST_SKIP() << "built with KILN_NO_ASSERTS"
#else
#define SKIP_WITHOUT_ASSERTS() static_cast<void>(0)
#endif

class AssertDeath : public CoreTest {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AssertDeath, AnEmptyOrExpiredRefDereferencedStops) {
    SKIP_WITHOUT_ASSERTS();
    Ref<Recorder> never;
    EXPECT_DEATH(static_cast<void>(never->log), "KILN_ASSERT.*a Ref that is none");
    Recorder& r = Make("gone");
    Ref<Recorder> gone(&r);
    EXPECT_EQ(gone->log, &log) << "a live target is reached as before";
    world.Destroy(r.Owner());
    RunFrames(1);
    EXPECT_DEATH(static_cast<void>((*gone).log), "KILN_ASSERT.*a Ref that is none");
}

TEST_F(AssertDeath, AnUnattachedComponentsOwnerStops) {
    SKIP_WITHOUT_ASSERTS();
    auto loose = std::make_shared<Recorder>(&log);
    EXPECT_FALSE(loose->IsAttached());
    EXPECT_DEATH(static_cast<void>(loose->Owner()), "KILN_ASSERT.*not attached");
    EXPECT_DEATH(static_cast<void>(loose->GetWorld()), "KILN_ASSERT.*not attached");
}

TEST_F(AssertDeath, FrameStepsOutsideTheFrameStop) {
    SKIP_WITHOUT_ASSERTS();
    EXPECT_FALSE(world.InFrame());
    EXPECT_DEATH(world.Routines().RunRoutinePhase(), "KILN_ASSERT.*routine phase was run outside");
    EXPECT_DEATH(world.Routines().RunPhysicsStepPhase(), "KILN_ASSERT.*physics-step routine phase");
    // A frame run from inside a hook of a frame.
    Recorder& r = Make("reentrant");
    r.actions["Update"] = [this] { world.RunFrame(FrameStep); };
    EXPECT_DEATH(RunFrames(1), "KILN_ASSERT.*RunFrame was called from inside a frame");
}

}  // namespace
}  // namespace kiln::test
