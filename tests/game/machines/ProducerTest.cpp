// The producer: its cycle, the move of a new brick to the output stack, pausing while the
// stack is full (bricks in flight count) and resuming when a brick is taken.

#include "MachineFixture.h"

#include "game/machines/Producer.h"

#include "kiln/anim/Animator.h"

namespace machines_test {
namespace {

using Type = MachineInventory::InventoryType;

class ProducerTest : public MachineTest {
protected:
    Producer* producer = nullptr;
    kiln::Animator* animator = nullptr;
    MachineInventory* out = nullptr;
    kiln::Transform* spawn = nullptr;
    Brick* fab = nullptr;

    /// A producer at the origin under the level, spawning at (0, 1, 0), feeding a two-column
    /// output stack whose columns stand at x = 2 and x = 3.
    void Build(float duration, int maxCount) {
        kiln::SceneObject& o = world.CreateObject("Producer");
        o.GetTransform().SetParent(level);
        kiln::SceneObject& s = world.CreateObject("Spawn");
        s.GetTransform().SetParent(&o.GetTransform());
        s.GetTransform().SetLocalPosition({0, 1, 0});
        spawn = &s.GetTransform();
        out = &Stack(Type::Output, 2, {2, 0, 0}, maxCount);
        fab = &Template({1, 0.4f, 1});
        animator = &o.AddComponent<kiln::Animator>();
        producer = &o.AddComponent<Producer>();
        producer->animator = kiln::Ref<kiln::Animator>(animator);
        producer->brickSpawn = kiln::Ref<kiln::Transform>(spawn);
        producer->outputInventory = kiln::Ref<MachineInventory>(out);
        producer->duration = duration;
        producer->fab = kiln::Ref<Brick>(fab);
    }

    /// Bricks the producer made so far (children of the level that are bricks).
    std::vector<Brick*> Made() const {
        std::vector<Brick*> bricks;
        for (Brick* b : level->Owner().GetComponentsInChildren<Brick>()) bricks.push_back(b);
        return bricks;
    }

    /// Runs frames until the stack counts `count` bricks (at most `limit` frames); returns the frames run.
    int RunUntilCount(int count, int limit = 2000) {
        int frames = 0;
        while (out->Count() < count && frames < limit) {
            world.RunFrame(FrameStep);
            ++frames;
        }
        return frames;
    }
};

TEST_F(ProducerTest, OneCycleMakesOneBrickAndTheAnimationFollowsThePhase) {
    Build(0.5f, -1);
    std::vector<float> phases;
    while (out->Count() == 0 && phases.size() < 100) {
        world.RunFrame(FrameStep);
        phases.push_back(animator->GetFloat(Producer::AnimTimeAF));
    }
    // 1/64 s frames on a half-second cycle: 32 frames, the last one making the brick.
    ASSERT_EQ(phases.size(), 32u);
    for (std::size_t i = 0; i + 1 < phases.size(); ++i) EXPECT_FLOAT_EQ(phases[i], (i + 1) / 32.0f);
    EXPECT_EQ(phases.back(), 0.0f);  // the carried overshoot
    EXPECT_EQ(animator->GetFloat("AnimTime"), producer->CurrentAnimTime());

    ASSERT_EQ(Made().size(), 1u);
    Brick& brick = *Made()[0];
    EXPECT_EQ(out->StackCount(), 0);
    // The move's first step ran inside the hand-over: re-parented and one step on its way.
    EXPECT_EQ(brick.GetTransform().Parent(), &out->GetTransform());
    kiln::Vec3 from{0, 1, 0}, to{2, 0, 0};
    EXPECT_LT(glm::distance(At(brick), from + glm::normalize(to - from) * (5 * FrameStep)), 1e-5f);
}

TEST_F(ProducerTest, NewBrickFliesAtFiveUnitsPerSecondAndSettlesOnItsColumn) {
    Build(0.5f, -1);
    RunUntilCount(1);
    Brick& brick = *Made()[0];
    int frames = 0;
    while (out->StackCount() == 0 && frames < 200) {
        world.RunFrame(FrameStep);
        ++frames;
    }
    EXPECT_EQ(At(brick), kiln::Vec3(2, 0, 0));
    // √5 units at 5/64 per frame, one step already taken at the hand-over, the last stretch jumped.
    const float steps = std::sqrt(5.0f) / (5 * FrameStep);
    EXPECT_GE(frames, static_cast<int>(steps) - 2);
    EXPECT_LE(frames, static_cast<int>(steps) + 1);
}

TEST_F(ProducerTest, ConsecutiveBricksAreDealtToBothColumns) {
    Build(0.25f, 2);
    RunUntilCount(2);
    RunFrames(100);
    ASSERT_EQ(out->StackCount(), 2);
    std::vector<Brick*> stacked = out->Items();
    EXPECT_EQ(At(*stacked[0]), kiln::Vec3(2, 0, 0));
    EXPECT_EQ(At(*stacked[1]), kiln::Vec3(3, 0, 0));
}

TEST_F(ProducerTest, FullStackHoldsThePhaseUntilABrickIsTaken) {
    Build(0.25f, 3);
    RunUntilCount(3);
    RunFrames(200);  // long enough for a fourth cycle to end many times over
    EXPECT_EQ(Made().size(), 3u);
    EXPECT_EQ(out->StackCount(), 3);
    // The phase stopped at its last value below 1: 15/16 on a 16-frame cycle.
    EXPECT_FLOAT_EQ(producer->CurrentAnimTime(), 15.0f / 16.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("AnimTime"), 15.0f / 16.0f);

    Brick* taken = nullptr;
    ASSERT_TRUE(out->TryRemoveTopItem(taken));
    world.RunFrame(FrameStep);
    EXPECT_EQ(Made().size(), 4u);
    EXPECT_EQ(out->Count(), 3);
    EXPECT_EQ(producer->CurrentAnimTime(), 0.0f);
}

TEST_F(ProducerTest, BrickInFlightCountsTowardsFull) {
    Build(0.25f, 3);
    for (int i = 0; i < 2; ++i) out->AddItem(Make(*fab));
    RunUntilCount(3);
    ASSERT_EQ(out->StackCount(), 2);  // the third is still flying
    RunFrames(16);  // a full cycle more
    EXPECT_EQ(out->Count(), 3);
    EXPECT_EQ(Made().size(), 3u);
    EXPECT_LT(producer->CurrentAnimTime(), 1.0f);
}

TEST_F(ProducerTest, FrameLongerThanACycleMakesOneBrickAndCarriesTheRest) {
    Build(0.1f, -1);
    world.RunFrame(0.3f);
    EXPECT_EQ(Made().size(), 1u);
    EXPECT_GE(producer->CurrentAnimTime(), 1.0f);  // about 2: still due
    world.RunFrame(FrameStep);
    EXPECT_EQ(Made().size(), 2u);
    world.RunFrame(FrameStep);
    EXPECT_EQ(Made().size(), 3u);
    world.RunFrame(FrameStep);
    EXPECT_EQ(Made().size(), 3u);
    EXPECT_LT(producer->CurrentAnimTime(), 1.0f);
}

TEST_F(ProducerTest, TakingABrickInFlightStopsItsMoveForGood) {
    Build(2.0f, -1);
    RunUntilCount(1);
    Brick& brick = *Made()[0];
    RunFrames(3);
    out->RemoveItem(&brick);  // the player's touch
    const kiln::Vec3 where = At(brick);
    RunFrames(60);
    EXPECT_EQ(At(brick), where);
    EXPECT_EQ(out->StackCount(), 0);
    EXPECT_EQ(brick.RoutineCount(), 0u);
    // The next brick takes column 0 again: the taken one no longer counts.
    RunUntilCount(1);
    Brick* next = out->Count() == 1 ? Made().back() : nullptr;
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, &brick);
    EXPECT_EQ(out->GetWantedPosition(*next).position, kiln::Vec3(2, 0, 0));
}

TEST_F(ProducerTest, BrickTurnsTowardsItsColumnOnTheWay) {
    Build(0.5f, -1);
    spawn->SetLocalRotation(kiln::Euler(0, 90, 0));
    RunUntilCount(1);
    Brick& brick = *Made()[0];
    // 1080 degrees per second: the first step already turned it by 1080/64 degrees.
    EXPECT_NEAR(kiln::AngleBetween(brick.GetTransform().Rotation(), kiln::QuatIdentity),
                90 - 1080 * FrameStep, 0.05f);
    RunFrames(5);
    EXPECT_NEAR(kiln::AngleBetween(brick.GetTransform().Rotation(), kiln::QuatIdentity), 0, 0.05f);
}

TEST_F(ProducerTest, NoTemplateMakesNothingButTheCycleRunsOn) {
    kiln::LogCapture log;
    Build(0.25f, -1);
    producer->fab = nullptr;
    RunFrames(40);
    EXPECT_EQ(out->Count(), 0);
    EXPECT_FLOAT_EQ(producer->CurrentAnimTime(), 8.0f / 16.0f);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace machines_test
