/*
 * Runs tween sequences frame by frame in a World at a fixed step and checks positions, rotations,
 * scales, end times and what happens on a kill. The fixture supplies a target for the tweens to
 * change and a Runner that hosts the playing and the waiting routines. A test builds a Sequence
 * with Append and Join, plays it on a host component and moves time on only through Frames. Copies
 * of a Sequence share one state: a routine plays its copy, and the test sees the progress in its
 * own.
 */
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/tween/Sequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace kiln {
namespace {

// Sixty steps make one second, so Frames(30) is half of a one-second tween.
constexpr float Step = 1.0f / 60;

/// Runs a sequence from a routine and records the game time at which its wait ended.
class Runner : public Component {
    KILN_OBJECT(Runner, Component)
public:
    // Stays -1 until the wait ends, which can be told from a wait that ends at time 0.
    double endedAt = -1;
    // Takes the sequence by value so that the coroutine frame holds its own copy; a reference to a
    // temporary would dangle after the first suspension.
    Routine PlayAndWait(Sequence s) {
        s.Play(*this);
        co_await s.WaitForCompletion();
        endedAt = GetWorld().GetClock().Time();
    }
};

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() {
        capture.Clear();
        target = &world.CreateObject("Target").GetTransform();
        runner = &world.CreateObject("Runner").AddComponent<Runner>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(Step);
    }
    double Now() const { return world.GetClock().Time(); }

    // Declared before world and so destroyed after it, which keeps lines logged while the world is
    // torn down captured too.
    LogCapture capture;
    World world;
    Transform* target = nullptr;
    Runner* runner = nullptr;
};

TEST_F(SequenceTest, JoinedTweensRunTogetherLinearlyAndEndOnTime) {
    target->SetLocalScale(Vec3(3));
    Sequence s;
    s.Append(MoveTo(*target, {6, 0, 0}, 1).SetEase(Ease::Linear));
    s.Join(RotateTo(*target, {0, 90, 0}, 1).SetEase(Ease::Linear));
    s.Join(ScaleTo(*target, 1, 1).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    runner->StartRoutine(runner->PlayAndWait(s));
    Frames(30);  // half-way
    // Half of 0 → 6 is 3, half of 0 → 90 degrees is 45, and half of 3 → 1 is 2.
    EXPECT_NEAR(target->Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(AngleBetween(target->Rotation(), Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(target->LocalScale().x, 2.0f, 1e-3f);
    EXPECT_TRUE(s.IsPlaying());
    Frames(30);
    EXPECT_TRUE(s.IsComplete());
    // Compared exactly: the last update must set the end value itself, not come close to it.
    EXPECT_EQ(target->Position(), Vec3(6, 0, 0));
    EXPECT_EQ(target->LocalScale(), Vec3(1));
    EXPECT_NEAR(runner->endedAt, 1.0, 1e-6) << "the wait ends in the frame the sequence completes";
}

TEST_F(SequenceTest, AppendedStepsFollowEachOtherFromWhereTheLastOneEnded) {
    Sequence s;
    s.Append(MoveTo(*target, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
    s.Append(MoveTo(*target, {1, 2, 0}, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    s.Play(*runner);
    // 15 frames are 0.25 s, half of the first move. The 30 after them lead to 0.75 s, half-way
    // through the second, which goes from y = 0 to 2.
    Frames(15);
    EXPECT_NEAR(target->Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(target->Position().y, 0.0f, 1e-6f);
    Frames(30);
    EXPECT_NEAR(target->Position().x, 1.0f, 1e-6f);
    EXPECT_NEAR(target->Position().y, 1.0f, 1e-3f);
}

TEST_F(SequenceTest, AnEndedStepLeavesItsTargetAlone) {
    Sequence s;
    s.Append(MoveTo(*target, {1, 0, 0}, 0.25f).SetEase(Ease::Linear));
    s.Append(ScaleTo(*target, 2, 0.5f).SetEase(Ease::Linear));
    s.Play(*runner);
    // 20 frames are about 0.33 s, past the move's 0.25 s; the 25 below reach 45 frames, the full
    // 0.75 s.
    Frames(20);  // into the second step
    ASSERT_EQ(target->Position(), Vec3(1, 0, 0));
    target->SetPosition({5, 0, 0});  // moved by someone else
    Frames(25);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(target->Position(), Vec3(5, 0, 0)) << "the move had ended and must not pull it back";
    EXPECT_EQ(target->LocalScale(), Vec3(2));
}

TEST_F(SequenceTest, RotationTakesTheShortWay) {
    Sequence s;
    s.Append(RotateTo(*target, {0, 350, 0}, 1).SetEase(Ease::Linear));
    s.Play(*runner);
    Frames(30);
    // The short way to 350 degrees is 10 back, so half-way is -5 and not 175.
    EXPECT_NEAR(AngleBetween(target->Rotation(), Euler(0, -5, 0)), 0.0f, 0.05f);
}

TEST_F(SequenceTest, ZeroDurationCompletesInsidePlay) {
    runner->StartRoutine(runner->PlayAndWait([&] {
        Sequence s;
        s.Append(MoveTo(*target, {2, 0, 0}, 0).SetEase(Ease::Linear));
        return s;
    }()));
    // No frame has run: Play finished the sequence at once, and the routine passed its wait at
    // time 0.
    EXPECT_EQ(target->Position(), Vec3(2, 0, 0));
    EXPECT_EQ(runner->endedAt, 0.0);
}

// Every way a sequence can be killed: it stops touching its target, and a routine waiting for
// it goes on.
enum class KillBy { Kill, DestroyTarget, DeactivateHost };
class SequenceKill : public SequenceTest, public ::testing::WithParamInterface<KillBy> {};

TEST_P(SequenceKill, StopsTouchingItsTargetAndEndsTheWait) {
    Runner& host = world.CreateObject("Host").AddComponent<Runner>();
    Sequence s;
    s.Append(MoveTo(*target, {10, 0, 0}, 1).SetEase(Ease::Linear));
    // Only the DeactivateHost case plays on the separate host, so the runner stays active and its
    // waiting routine can go on.
    s.Play(GetParam() == KillBy::DeactivateHost ? host : *runner);
    // The lambda captures nothing and takes all it needs as parameters, which are copied into the
    // coroutine frame; captures would be gone with the temporary lambda.
    runner->StartRoutine([](Sequence seq, Runner* r) -> Routine {
        co_await seq.WaitForCompletion();
        r->endedAt = r->GetWorld().GetClock().Time();
    }(s, runner));
    Frames(12);
    const Vec3 at = target->Position();
    // About 2 by now, 12 / 60 of the way to 10, so the kill comes in mid-move.
    EXPECT_GT(at.x, 1.0f);
    switch (GetParam()) {
        case KillBy::Kill: s.Kill(); break;
        case KillBy::DestroyTarget: world.Destroy(target->Owner()); break;
        case KillBy::DeactivateHost: host.Owner().SetActive(false); break;
    }
    Frames(3);
    EXPECT_TRUE(s.IsKilled());
    EXPECT_FALSE(s.IsComplete());
    EXPECT_GT(runner->endedAt, 0.0);
    // Once destroyed, the target must not be read through the old pointer.
    if (GetParam() != KillBy::DestroyTarget) {
        EXPECT_EQ(target->Position(), at);
    }
    // Another full second, more than the sequence had left: a killed one must not complete late.
    Frames(60);
    EXPECT_FALSE(s.IsComplete());
}
INSTANTIATE_TEST_SUITE_P(Ways, SequenceKill,
                         ::testing::Values(KillBy::Kill, KillBy::DestroyTarget, KillBy::DeactivateHost));

TEST_F(SequenceTest, PlayOnAnInactiveHostIsRefused) {
    runner->Owner().SetActive(false);
    Sequence s;
    s.Append(MoveTo(*target, {1, 0, 0}, 1));
    s.Play(*runner);
    EXPECT_TRUE(s.IsKilled());
    EXPECT_EQ(capture.Count(LogLevel::Error, "is not active"), 1);
    // Long enough for the whole one-second move, so a target still at the origin shows that
    // nothing played.
    Frames(60);
    EXPECT_EQ(target->Position(), Vec3(0));
}

}  // namespace
}  // namespace kiln
