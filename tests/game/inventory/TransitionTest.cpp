// Arc and seek transitions, stepped one Update per frame as their owners do.

#include "InventoryFixture.h"

#include "game/inventory/InventoryTransitionArc.h"
#include "game/inventory/InventoryTransitionSeek.h"
#include "game/level/Level.h"

#include "kiln/core/Log.h"

namespace inventory_test {
namespace {

class Transitions : public InventoryTest {
protected:
    kiln::Transform* level = nullptr;

    void SetUp() override {
        InventoryTest::SetUp();
        level = &world.CreateObject("Level").AddComponent<Level>().GetTransform();
        inventory->GetTransform().SetParent(level);
        RunFrames(1);
    }

    /// An item at `at`, held under the inventory (which is under the level).
    TestItem& Held(const std::string& name, kiln::Vec3 at) {
        TestItem& item = Item(name);
        item.GetTransform().SetParent(&inventory->GetTransform());
        item.GetTransform().SetPosition(at);
        return item;
    }

    /// One frame, then one update of `t`.
    void Step(InventoryTransition& t) {
        world.RunFrame(FrameStep);
        t.Update();
    }
};

TEST_F(Transitions, ArcWaitsItsDelayAndItsFirstRunningFrameOnlyLaunches) {
    TestItem& item = Held("A", {0, 0, 0});
    InventoryTransitionArc arc(item, {6.2f, 0, 0}, 0.5f);
    int frames = 0;
    while (item.GetTransform().Parent() == &inventory->GetTransform()) {
        Step(arc);
        ++frames;
        ASSERT_LT(frames, 100);
        EXPECT_EQ(item.GetTransform().Position(), kiln::Vec3(0, 0, 0));
    }
    // 30 frames of 1/60 s reach the delay; that frame launches and re-parents, nothing moves.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(item.GetTransform().Parent(), level);
    EXPECT_FALSE(arc.IsComplete());
    Step(arc);
    EXPECT_GT(item.GetTransform().Position().x, 0.0f);
}

struct ArcCase {
    const char* name;
    kiln::Vec3 from, to;
    float apex;  ///< height half-way through the flight
};

class ArcFlight : public Transitions, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcFlight, LastsALateralSecondPassesTheApexHalfWayAndCompletesAtTheEnd) {
    const ArcCase& c = GetParam();
    TestItem& item = Held("A", c.from);
    InventoryTransitionArc arc(item, c.to, 0);
    arc.Update();  // launches
    float halfWay = c.from.y;
    int frames = 0;
    while (!arc.IsComplete()) {
        Step(arc);
        ++frames;
        ASSERT_LT(frames, 200);
        if (frames == 30) halfWay = item.GetTransform().Position().y;
    }
    // 6.2 units sideways at 6.2 units per second: a second of frames, give or take the last step.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    // Stepped once per frame (velocity first, then position) the path runs a little low.
    EXPECT_NEAR(halfWay, c.apex, 0.1f);
    EXPECT_LT(halfWay, c.apex);
    kiln::Vec3 end = item.GetTransform().Position();
    EXPECT_TRUE(glm::distance(end, c.to) < 0.05f || end.y < c.to.y);
    EXPECT_LT(glm::length(kiln::Vec2(end.x - c.to.x, end.z - c.to.z)), 0.11f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcFlight,
                         ::testing::Values(ArcCase{"Level", {0, 0, 0}, {6.2f, 0, 0}, 1.4f},
                                           ArcCase{"Upwards", {0, 0, 0}, {0, 2, 6.2f}, 3.4f},
                                           ArcCase{"Downwards", {0, 2, 0}, {-6.2f, 0, 0}, 3.4f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Transitions, ArcStraightUpHasNoSolution) {
    kiln::LogCapture capture;
    TestItem& item = Held("A", {1, 0, 1});
    InventoryTransitionArc arc(item, {1, 3, 1}, 0);
    for (int i = 0; i < 20; ++i) Step(arc);
    EXPECT_EQ(capture.Count(kiln::LogLevel::Warning, "Buuuuuh"), 1);
    EXPECT_EQ(item.GetTransform().Position(), kiln::Vec3(1, 0, 1));
    EXPECT_FALSE(arc.IsComplete());

    // Already at the end point: it completes although nothing moves.
    TestItem& near = Held("B", {4, 0, 4});
    InventoryTransitionArc onTheSpot(near, {4, 0.03f, 4}, 0);
    Step(onTheSpot);
    EXPECT_FALSE(onTheSpot.IsComplete());  // the launch frame checks nothing
    Step(onTheSpot);
    EXPECT_TRUE(onTheSpot.IsComplete());
}

TEST_F(Transitions, SeekChasesAMovingTargetAndCompletesOnlyNearIt) {
    TestItem& item = Held("A", {0, 0, 0});
    kiln::Transform& target = world.CreateObject("Target").GetTransform();
    target.SetPosition({5, 0, 0});
    InventoryTransitionSeek seek(item, target, {0, 1, 0}, kiln::QuatIdentity, 0);
    EXPECT_EQ(item.GetTransform().Parent(), level);  // moved under the level at once
    seek.Update();  // the first running frame only re-parents
    EXPECT_EQ(item.GetTransform().Position(), kiln::Vec3(0, 0, 0));

    int frames = 0;
    while (!seek.IsComplete()) {
        target.SetPosition(target.Position() + kiln::Vec3(10 * FrameStep, 0, 0));  // 10 units per second
        Step(seek);
        ++frames;
        ASSERT_LT(frames, 200);
        kiln::Vec3 goal = target.TransformPoint({0, 1, 0});
        if (!seek.IsComplete()) {
            EXPECT_GE(glm::distance(item.GetTransform().Position(), goal), 0.05f);
        }
    }
    EXPECT_EQ(item.GetTransform().Position(), target.TransformPoint({0, 1, 0}));
    // Closing at 10.5 units per second on about 5.1 units.
    EXPECT_NEAR(frames * FrameStep, 5.1f / 10.5f, 0.05f);
}

TEST_F(Transitions, SeekTurnsAtThreeHundredSixtyDegreesPerSecond) {
    TestItem& item = Held("A", {0, 0, 0});
    kiln::Transform& target = world.CreateObject("Target").GetTransform();
    target.SetRotation(kiln::Euler(0, 90, 0));
    // Relative to the target a further 90 degrees: 180 degrees from where the item faces.
    InventoryTransitionSeek seek(item, target, {0, 0, 0}, kiln::Euler(0, 90, 0), 0);
    seek.Update();
    kiln::Quat wanted = target.Rotation() * kiln::Euler(0, 90, 0);
    int frames = 0;
    while (kiln::AngleBetween(item.GetTransform().Rotation(), wanted) > 0.1f) {
        Step(seek);
        ++frames;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 30);
}

}  // namespace
}  // namespace inventory_test
