// Boxes that have stood still for a while (bricks on a stack) are kept outside Bullet; these
// check that triggers, bodies and queries meet them exactly as they meet boxes just made.
#include <algorithm>
#include <set>

#include "PhysicsFixture.h"

namespace kiln::test {
namespace {

using Notices = std::vector<std::string>;

// A row of unit bricks "Brick0".."Brick4" at x = 0.1, 2.1, .. 8.1, and a kinematic trigger
// "Hand" (a unit box) far to their left.
class RestingBoxes : public PhysicsFixture {
protected:
    static constexpr int Bricks = 5;
    static float BrickX(int i) { return 2.0f * static_cast<float>(i) + 0.1f; }

    RestingBoxes() {
        for (int i = 0; i < Bricks; ++i) {
            bricks.push_back(&Object("Brick" + std::to_string(i), {BrickX(i), 0, 0}));
            Box(*bricks.back());
        }
        hand = &Object("Hand", {-20, 0, 0});
        Box(*hand, Vec3(1), true);
        Kinematic(*hand);
        Record(*hand);
    }
    /// Long enough for still boxes to leave Bullet.
    void LetThemRest() { StepPhysics(20); }
    Collider* BrickCollider(int i) { return bricks[static_cast<std::size_t>(i)]->GetComponent<Collider>(); }

    std::vector<SceneObject*> bricks;
    SceneObject* hand = nullptr;
};

// The hand slides along the row a quarter unit a step: each brick's enter comes on the step
// the two boxes first overlap, and its exit on the step they part.
TEST_F(RestingBoxes, ATriggerSlidingOverThemEntersAndExitsOnTheStepsTheyOverlap) {
    LetThemRest();
    Take();
    std::set<int> touching;
    for (int step = 0; step <= 48; ++step) {
        float x = -1.5f + 0.25f * static_cast<float>(step);
        hand->GetTransform().SetPosition({x, 0, 0});
        StepPhysics();
        Notices expected;
        std::set<int> now;
        for (int i = 0; i < Bricks; ++i)
            if (std::abs(x - BrickX(i)) < 1) now.insert(i);
        for (int i : touching)
            if (!now.contains(i)) expected.push_back("Hand exit Brick" + std::to_string(i));
        for (int i : now)
            if (!touching.contains(i)) expected.push_back("Hand enter Brick" + std::to_string(i));
        for (int i : now)
            if (touching.contains(i)) expected.push_back("Hand stay Brick" + std::to_string(i));
        touching = now;
        EXPECT_EQ(Take(), expected) << "hand at x = " << x;
    }
}

// A brick put down inside a still hand is touched at once and every step after, however
// long both stand still; taken away, it exits.
TEST_F(RestingBoxes, ABrickPutDownInAStillTriggerStaysTouchedUntilItLeaves) {
    hand->GetTransform().SetPosition({20, 0, 0});
    LetThemRest();
    SceneObject& brick = Object("New", {20.5f, 0.2f, 0});
    Box(brick);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Hand enter New"}));
    for (int step = 0; step < 20; ++step) {
        StepPhysics();
        EXPECT_EQ(Take(), (Notices{"Hand stay New"})) << "step " << step;
    }
    brick.GetTransform().SetPosition({30, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Hand exit New"}));
}

// Moved, scaled, disabled and re-enabled, or destroyed: a brick that rested is where and as
// large as its object says.
TEST_F(RestingBoxes, ARestedBrickThatIsMovedRemovedOrReaddedIsFoundWhereItIs) {
    LetThemRest();
    auto found = [&](Vec3 at) {
        std::vector<std::string> names;
        for (const Ref<Collider>& c : physics.OverlapBox(at, Vec3(0.1f), QuatIdentity))
            names.push_back(c->Owner().Name());
        return names;
    };
    bricks[1]->GetTransform().SetPosition({2.1f, 0, 5});
    StepPhysics();
    EXPECT_TRUE(found({2.1f, 0, 0}).empty());
    EXPECT_EQ(found({2.1f, 0, 5}), (Notices{"Brick1"}));
    ExpectNear(BrickCollider(1)->GetBounds().center, {2.1f, 0, 5});
    bricks[4]->GetTransform().SetLocalScale(Vec3(2));
    StepPhysics();
    EXPECT_EQ(found({BrickX(4) + 0.9f, 0, 0}), (Notices{"Brick4"}));
    ExpectNear(BrickCollider(4)->GetBounds().extents, Vec3(1));

    BrickCollider(2)->SetEnabled(false);
    world.Destroy(*bricks[3]);
    RunFrames(1);
    LetThemRest();
    EXPECT_TRUE(found({BrickX(2), 0, 0}).empty());
    EXPECT_TRUE(found({BrickX(3), 0, 0}).empty());
    hand->GetTransform().SetPosition({BrickX(2) + 0.5f, 0, 0});
    StepPhysics();
    EXPECT_TRUE(Take().empty());

    BrickCollider(2)->SetEnabled(true);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Hand enter Brick2"}));
    EXPECT_EQ(found({BrickX(2), 0, 0}), (Notices{"Hand", "Brick2"}));  // back in physics after the hand
}

// A crate dropped on a stack of three rested bricks lands on the top one and sleeps there;
// one dropped beside the stack falls past it.
TEST_F(RestingBoxes, ABodyFallingOnRestedBricksLandsOnThem) {
    for (int level = 0; level < 3; ++level) {
        SceneObject& b = Object("Stacked", {-10, 0.5f + static_cast<float>(level), 0});
        Box(b);
    }
    LetThemRest();
    SceneObject& crate = Object("Crate", {-10, 6, 0});
    Box(crate);
    RigidBody& body = crate.AddComponent<RigidBody>();
    SceneObject& beside = Object("Beside", {-12, 6, 0});
    Box(beside);
    RigidBody& missing = beside.AddComponent<RigidBody>();
    StepPhysics(300);
    EXPECT_NEAR(crate.GetTransform().Position().y, 3.5f, 0.02f);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_LT(beside.GetTransform().Position().y, -10.0f);
    EXPECT_FALSE(missing.IsSleeping());

    // Woken by a push, it is still held up by the bricks it has lain on all along.
    body.AddForce({0, 2, 0}, ForceMode::VelocityChange);
    StepPhysics(200);
    EXPECT_NEAR(crate.GetTransform().Position().y, 3.5f, 0.02f);
}

// Overlaps and casts on rested bricks give what Bullet gave while a scanner (a trigger of a
// body) over the row kept them in it: the same colliders, in the same order, at the same
// distances with the same normals.
TEST_F(RestingBoxes, QueriesFindRestedBricksAsBulletFoundThem) {
    bricks[2]->GetTransform().SetRotation(glm::angleAxis(0.3f, Vec3(0, 1, 0)));
    SceneObject& scanner = Object("Scanner", {4.1f, 0, 0});
    Box(scanner, {12, 2, 2}, true);
    Kinematic(scanner);
    struct Answers {
        std::vector<Collider*> overlapped;
        std::vector<CastHit> hits;
        std::optional<CastHit> down;
        bool checked = false;
    };
    // Triggers left out and the casts' lengths set, so the scanner's place changes nothing.
    const auto noTriggers = QueryTriggerInteraction::Ignore;
    auto ask = [&] {
        Answers a;
        for (const Ref<Collider>& c :
             physics.OverlapBox({4.1f, 0, 0}, {3.1f, 0.2f, 0.2f}, QuatIdentity, AllLayers, noTriggers))
            a.overlapped.push_back(c.Get());
        a.hits =
            physics.BoxCastAll({-5, 0.2f, 0}, Vec3(0.3f), QuatIdentity, {1, 0, 0}, 15, AllLayers, noTriggers);
        a.down = physics.BoxCast({6.1f, 10, 0.2f}, Vec3(0.2f), QuatIdentity, {0, -1, 0}, 12, AllLayers,
                                 noTriggers);
        a.checked = physics.CheckBox({8.5f, 0, 0}, Vec3(0.1f), QuatIdentity, AllLayers, noTriggers);
        return a;
    };
    LetThemRest();
    Answers fresh = ask();
    scanner.GetTransform().SetPosition({100, 0, 0});
    LetThemRest();
    Answers rested = ask();

    EXPECT_EQ(fresh.overlapped,
              (std::vector<Collider*>{BrickCollider(1), BrickCollider(2), BrickCollider(3)}));
    EXPECT_EQ(rested.overlapped, fresh.overlapped);
    ASSERT_EQ(fresh.hits.size(), 5u);
    ASSERT_EQ(rested.hits.size(), fresh.hits.size());
    for (std::size_t i = 0; i < fresh.hits.size(); ++i) {
        EXPECT_EQ(rested.hits[i].collider.Get(), BrickCollider(static_cast<int>(i)));
        EXPECT_EQ(rested.hits[i].distance, fresh.hits[i].distance) << i;
        EXPECT_EQ(rested.hits[i].normal, fresh.hits[i].normal) << i;
        EXPECT_EQ(rested.hits[i].point, fresh.hits[i].point) << i;
    }
    ASSERT_TRUE(fresh.down && rested.down);
    EXPECT_EQ(rested.down->collider.Get(), BrickCollider(3));
    EXPECT_EQ(rested.down->distance, fresh.down->distance);
    EXPECT_NEAR(rested.down->distance, 10 - 0.2f - 0.5f, 1e-4f);
    ExpectNear(rested.down->normal, {0, 1, 0});
    EXPECT_TRUE(fresh.checked);
    EXPECT_TRUE(rested.checked);
}

}  // namespace
}  // namespace kiln::test
