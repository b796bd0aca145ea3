/*
 * Covers a trail that answers positions by distance back from its newest point, transform
 * snapshots that include scale, and components that move their object to a shared pose value. The
 * trail is fed point by point and then queried. For the updaters, a test sets the pose and then
 * checks the object at once or after a frame, depending on whether the updater reacts to the set
 * itself, to late frames or to physics steps.
 */
#include "game/player/PlayerPositionUpdater.h"
#include "kelvo/base/followers/Follow.h"
#include "kelvo/base/followers/PositionAndRotationUpdaterBase.h"
#include "kelvo/base/followers/Prs.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "tests/support/ExpectNear.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kelvo::Base::PositionAndRotation;
using kiln::ExpectNear;
using kiln::Vec3;

class FollowTest : public ::testing::Test {
protected:
    kiln::World world;
    // Initialised from the world, so it must stay declared after it. The world owns the component
    // and this is only a reference.
    Kelvo::Base::Follow& follow = world.CreateObject("Trail").AddComponent<Kelvo::Base::Follow>();
};

TEST_F(FollowTest, AnswersPointsBackAlongTheTrail) {
    follow.AddPosition({0, 0, 0});
    follow.AddPosition({1, 0, 0});
    follow.AddPosition({1, 2, 0});
    // The trail is 1 + 2 = 3 long. Going back 2.5 uses up the 2 units of the last leg and 0.5 of
    // the first, which gives (0.5, 0, 0). A negative distance is held at the newest point and
    // anything beyond 3 at the oldest.
    const struct {
        float distance;
        Vec3 expected;
    } cases[] = {{0, {1, 2, 0}},       {-3, {1, 2, 0}}, {1, {1, 1, 0}},
                 {2.5f, {0.5f, 0, 0}}, {3, {0, 0, 0}},  {10, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        ExpectNear(follow.GetPositionFromEnd(c.distance), c.expected, 1e-5f);
    }
}

TEST_F(FollowTest, OnePointIsTheAnswerForAnyDistance) {
    follow.AddPosition({4, 5, 6});
    // With a single point there is no leg to interpolate along, so every distance must fall back
    // to that point.
    for (float d : {0.0f, 1.0f, 100.0f}) ExpectNear(follow.GetPositionFromEnd(d), {4, 5, 6}, 1e-5f);
}

TEST_F(FollowTest, AWrappedRingKeepsTheNewestThousandPoints) {
    // The 1001st point overwrites the first, x = 0, so the oldest one left is x = 1 and an
    // overlong distance ends there. The newest is x = 1000, and 10.5 back from it is 989.5.
    for (int i = 0; i < 1001; ++i) follow.AddPosition({static_cast<float>(i), 0, 0});
    EXPECT_TRUE(follow.IsFilled());
    ExpectNear(follow.GetPositionFromEnd(5000), {1, 0, 0}, 1e-5f);
    ExpectNear(follow.GetPositionFromEnd(10.5f), {989.5f, 0, 0}, 1e-5f);
}

TEST_F(FollowTest, ResetStartsANewTrailFromDistanceZero) {
    follow.AddPosition({0, 0, 0});
    follow.AddPosition({5, 0, 0});
    follow.Reset();
    follow.AddPosition({7, 0, 0});
    follow.AddPosition({8, 0, 0});
    // The new trail is only 1 long, so 10 ends at its first point. If the old points had survived
    // the reset, the answer would be (0, 0, 0).
    ExpectNear(follow.GetPositionFromEnd(10), {7, 0, 0}, 1e-5f);
    ExpectNear(follow.GetPositionFromEnd(0.5f), {7.5f, 0, 0}, 1e-5f);
}

TEST(PrsTest, WorldScaleIncludesTheParentsAndSelfDoesNot) {
    kiln::World world;
    kiln::SceneObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalScale(Vec3(3));
    parent.GetTransform().SetPosition({1, 0, 0});
    kiln::SceneObject& child = world.CreateObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalScale(Vec3(2));
    child.GetTransform().SetLocalPosition({1, 0, 0});
    Kelvo::Base::Prs world_(child.GetTransform(), Kelvo::Base::Space::World);
    Kelvo::Base::Prs self(child.GetTransform(), Kelvo::Base::Space::Self);
    // Scales multiply down the hierarchy, 3 × 2 = 6. The child's offset is scaled by its parent
    // too, so its world x is 1 + 3 × 1 = 4. The pose in its own space keeps the plain local values
    // 2 and 1.
    ExpectNear(world_.scale, Vec3(6), 1e-5f);
    ExpectNear(world_.position, {4, 0, 0}, 1e-5f);
    ExpectNear(self.scale, Vec3(2), 1e-5f);
    ExpectNear(self.position, {1, 0, 0}, 1e-5f);
}

class UpdaterTest : public ::testing::Test {
protected:
    template <class T = Kelvo::Base::PositionAndRotationUpdaterBase>
    T& Updater(Kelvo::Base::PositionAndRotationUpdaterBase::UpdateType kind) {
        kiln::SceneObject& o = world.CreateObject("Follower");
        o.SetActive(false);  // fields first, then it wakes
        T& u = o.template AddComponent<T>();
        u.update = kind;
        u.positionAndRotation = kiln::Ref<Kelvo::Base::PositionAndRotationValue>(pose.get());
        o.SetActive(true);
        return u;
    }
    kiln::World world;
    std::shared_ptr<Kelvo::Base::PositionAndRotationValue> pose =
        std::make_shared<Kelvo::Base::PositionAndRotationValue>();
};

TEST_F(UpdaterTest, TheEventKindMovesOnEverySetAlsoWhenDisabled) {
    auto& u = Updater(Kelvo::Base::PositionAndRotationUpdaterBase::UpdateType::EventUpdate);
    pose->SetValue(PositionAndRotation({1, 0, 0}, kiln::QuatIdentity));
    // No frame has run: the set itself moves the object through the listener, which is why two
    // sets in one frame both show.
    EXPECT_EQ(u.GetTransform().Position(), Vec3(1, 0, 0));
    pose->SetValue(PositionAndRotation({2, 0, 0}, kiln::Euler(0, 90, 0)));  // twice in one frame
    EXPECT_EQ(u.GetTransform().Position(), Vec3(2, 0, 0));
    EXPECT_NEAR(kiln::AngleBetween(u.GetTransform().Rotation(), kiln::Euler(0, 90, 0)), 0.0f, 0.05f);
    u.SetEnabled(false);
    pose->SetValue(PositionAndRotation({3, 0, 0}, kiln::QuatIdentity));
    EXPECT_EQ(u.GetTransform().Position(), Vec3(3, 0, 0));
    // Disabling does not detach this kind; destroying the object does, and the listener count is
    // checked after the frame that carries out the removal.
    world.Destroy(u.Owner());
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(pose->ListenerCount(), 0u);
}

TEST_F(UpdaterTest, TheLateFrameKindAppliesEveryFrameAndThePhysicsKindEveryStep) {
    auto& late = Updater(Kelvo::Base::PositionAndRotationUpdaterBase::UpdateType::LateFrame);
    auto& physics = Updater(Kelvo::Base::PositionAndRotationUpdaterBase::UpdateType::PhysicsStep);
    // A silent set notifies no one, so any movement below must come from the updaters reading the
    // value on their own tick. Both objects are still at the origin right after it.
    pose->SetSilently(PositionAndRotation({1, 0, 0}, kiln::QuatIdentity));
    EXPECT_EQ(late.GetTransform().Position(), Vec3(0));
    world.RunFrame(0.01f);  // no physics step is due yet
    EXPECT_EQ(late.GetTransform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(physics.GetTransform().Position(), Vec3(0));
    // Moves the object away by hand. An updater that acted only on changes would leave it here,
    // since the value stays the same.
    late.GetTransform().SetPosition({9, 9, 9});
    world.RunFrame(0.01f);  // unchanged value, applied again; a step is due now
    EXPECT_EQ(late.GetTransform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(physics.GetTransform().Position(), Vec3(1, 0, 0));
}

TEST_F(UpdaterTest, ThePlayerFollowerTakesThePositionOnlyNeverTheRotation) {
    auto& u =
        Updater<PlayerPositionUpdater>(Kelvo::Base::PositionAndRotationUpdaterBase::UpdateType::EventUpdate);
    // The pose carries a 90° turn, so an identity rotation afterwards shows that the turn was
    // dropped while the position went through.
    pose->SetValue(PositionAndRotation({1, 2, 3}, kiln::Euler(0, 90, 0)));
    EXPECT_EQ(u.GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(u.GetTransform().Rotation(), kiln::QuatIdentity);
}

}  // namespace
