#include <utility>

#include "PhysicsFixture.h"

namespace kiln::test {
namespace {

using ColliderSync = PhysicsFixture;

bool FoundAt(PhysicsWorld& physics, Vec3 p, const Collider& c) {
    for (const Ref<Collider>& r : physics.OverlapBox(p, Vec3(0.05f), QuatIdentity))
        if (r.Get() == &c) return true;
    return false;
}

TEST_F(ColliderSync, FollowsItsObjectAndItsParents) {
    SceneObject& parent = Object("Parent");
    SceneObject& child = Object("Child", {1, 0, 0}, &parent);
    BoxCollider& box = Box(child);
    StepPhysics();
    ExpectNear(box.GetBounds().center, {1, 0, 0});

    parent.GetTransform().SetPosition({10, 0, 0});
    StepPhysics();
    ExpectNear(box.GetBounds().center, {11, 0, 0});

    // A quarter turn about up takes +x to −z.
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    StepPhysics();
    // The parent stays at (10, 0, 0) and the child's offset (1, 0, 0) turns into (0, 0, -1). The
    // old place is probed too, so a stale copy left behind would show.
    ExpectNear(box.GetBounds().center, {10, 0, -1});
    EXPECT_TRUE(FoundAt(physics, {10, 0, -1}, box));
    EXPECT_FALSE(FoundAt(physics, {11, 0, 0}, box));
}

TEST_F(ColliderSync, QueriesOutsideTheStepSeeMovesAtOnce) {
    SceneObject& o = Object("Crate");
    BoxCollider& box = Box(o);
    o.GetTransform().SetPosition({3, 0, 0});
    // There is no step between the move and this query, so the query itself has to bring the
    // collider up to date.
    EXPECT_TRUE(FoundAt(physics, {3, 0, 0}, box));
}

TEST_F(ColliderSync, ReparentedColliderFollowsItsNewParent) {
    SceneObject& a = Object("A", {0, 0, 0});
    SceneObject& b = Object("B", {20, 0, 0});
    SceneObject& brick = Object("Brick", {1, 0, 0}, &a);
    BoxCollider& box = Box(brick);
    StepPhysics();
    // `false` keeps the local pose, so the brick jumps from x = 1 to 20 + 1 = 21.
    brick.GetTransform().SetParent(&b.GetTransform(), false);  // local (1, 0, 0) under B
    StepPhysics();
    ExpectNear(box.GetBounds().center, {21, 0, 0});
    b.GetTransform().SetPosition({30, 0, 0});
    // The old parent moves as well: a brick still tied to A would end at -4 instead of 31.
    a.GetTransform().SetPosition({-5, 0, 0});
    StepPhysics();
    ExpectNear(box.GetBounds().center, {31, 0, 0});
}

TEST_F(ColliderSync, ScaleStretchesShapeAndCentre) {
    SceneObject& parent = Object("Parent");
    SceneObject& o = Object("Brick", {0, 0, 0}, &parent);
    BoxCollider& box = Box(o, Vec3(2));
    box.SetCenter({0, 1, 0});
    o.GetTransform().SetLocalScale({1, 3, 1});
    StepPhysics();
    // A size of 2 is a half extent of 1, stretched by 3 along y. The centre offset is scaled too,
    // from y = 1 to 3.
    ExpectNear(box.GetBounds().extents, {1, 3, 1});
    ExpectNear(box.GetBounds().center, {0, 3, 0});

    parent.GetTransform().SetLocalScale(Vec3(2));
    StepPhysics();
    // Scales multiply down the hierarchy: 3 from the brick times 2 from the parent gives 6 along
    // y.
    ExpectNear(box.GetBounds().extents, {2, 6, 2});
    ExpectNear(box.GetBounds().center, {0, 6, 0});

    // Scaled to nothing, it stays a tiny box rather than leaving physics.
    o.GetTransform().SetLocalScale(Vec3(0));
    StepPhysics();
    EXPECT_TRUE(box.InPhysics());
    EXPECT_LT(box.GetBounds().extents.x, 1e-3f);
}

TEST_F(ColliderSync, CapsuleScalesRadiusByTheWiderCrossAxis) {
    SceneObject& o = Object("Capsule");
    auto& capsule = o.AddComponent<CapsuleCollider>();  // radius 0.5, height 2, along y
    StepPhysics();
    ExpectNear(capsule.GetBounds().extents, {0.5f, 1, 0.5f});
    o.GetTransform().SetLocalScale({2, 1, 1});  // radius 1 swallows the height: a sphere
    StepPhysics();
    ExpectNear(capsule.GetBounds().extents, {1, 1, 1});
    o.GetTransform().SetLocalScale({1, 3, 1});
    StepPhysics();
    // Height 2 × 3 = 6 gives a half extent of 3. The radius stays 0.5, because y is the capsule's
    // own axis and not a cross axis.
    ExpectNear(capsule.GetBounds().extents, {0.5f, 3, 0.5f});
    // Along x, the cross axes are y and z with scales 3 and 1, and the wider one sets the radius.
    // The height of 2 is then less than the diameter of 3, which leaves a sphere.
    capsule.SetDirection(CapsuleDirection::X);
    StepPhysics();
    ExpectNear(capsule.GetBounds().extents, Vec3(1.5f));  // radius 0.5 × 3 swallows the height
}

TEST_F(ColliderSync, FieldChangesFollow) {
    SceneObject& o = Object("Crate");
    BoxCollider& box = Box(o);
    box.SetSize({4, 1, 1});
    box.SetCenter({2, 0, 0});
    // No transform moved, so the setters themselves must have marked the collider for this sync.
    StepPhysics();
    ExpectNear(box.GetBounds().center, {2, 0, 0});
    ExpectNear(box.GetBounds().extents, {2, 0.5f, 0.5f});
}

TEST_F(ColliderSync, InPhysicsOnlyWhileEnabledOnAnActiveObject) {
    SceneObject& o = Object("Crate");
    BoxCollider& box = Box(o);
    EXPECT_TRUE(box.InPhysics());
    o.SetActive(false);
    // Leaving takes effect at once, with no step in between.
    EXPECT_FALSE(box.InPhysics());
    EXPECT_FALSE(FoundAt(physics, {0, 0, 0}, box));
    o.SetActive(true);
    EXPECT_TRUE(FoundAt(physics, {0, 0, 0}, box));
    box.SetEnabled(false);
    EXPECT_FALSE(FoundAt(physics, {0, 0, 0}, box));
    box.SetEnabled(true);
    EXPECT_TRUE(FoundAt(physics, {0, 0, 0}, box));
    // After two rounds of leaving and coming back it is still held once, not once for each return.
    EXPECT_EQ(physics.ColliderCount(), 1u);

    // Made under an inactive parent, it waits for the parent.
    SceneObject& hidden = Object("Hidden", {5, 0, 0});
    hidden.SetActive(false);
    SceneObject& inside = Object("Inside", {0, 0, 0}, &hidden);
    BoxCollider& late = Box(inside);
    EXPECT_FALSE(late.InPhysics());
    // Only the parent is switched on. The change must reach the child's collider, which was never
    // in physics before.
    hidden.SetActive(true);
    EXPECT_TRUE(FoundAt(physics, {5, 0, 0}, late));
}

// The world keeps its records in blocks of a thousand or so; colliders in every block, some
// leaving and others taking their places, are each found where they are.
TEST_F(ColliderSync, ManyCollidersComingAndGoingAreEachFoundWhereTheyAre) {
    // A 50 by 50 grid with boxes 2 apart and 0.5 wide, so neighbours never overlap and a probe can
    // meet only the box at its own place.
    constexpr int Count = 2500;
    auto at = [](int i) {
        return Vec3(2.0f * static_cast<float>(i % 50), 0, 2.0f * static_cast<float>(i / 50));
    };
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < Count; ++i) boxes.push_back(&Box(Object("Crate", at(i)), Vec3(0.5f)));
    for (int i = 0; i < Count; i += 3) world.Destroy(boxes[static_cast<std::size_t>(i)]->Owner());
    // The frame has to end before the new boxes are made, or the destroyed ones would still hold
    // their slots.
    RunFrames(1);
    // New ones take the slots the destroyed left, a little above where those were.
    std::vector<BoxCollider*> late;
    for (int i = 0; i < Count; i += 3)
        late.push_back(&Box(Object("Late", at(i) + Vec3(0, 1, 0)), Vec3(0.5f)));
    StepPhysics(10);
    // Indices 0, 3, ... 2499 make 834 destroyed and 834 new, which brings the count back to 2500.
    EXPECT_EQ(physics.ColliderCount(), static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        bool replaced = i % 3 == 0;
        // The new boxes were made in the same order, so index i maps to late[i / 3]: 6 gives
        // late[2].
        const Collider* expected =
            replaced ? late[static_cast<std::size_t>(i / 3)] : boxes[static_cast<std::size_t>(i)];
        // Old boxes reach up to y = 0.25 and new ones down to 0.75, so a probe at one height can't
        // meet a box at the other.
        auto found =
            physics.OverlapBox(at(i) + Vec3(0, replaced ? 1.0f : 0.0f, 0), Vec3(0.05f), QuatIdentity);
        ASSERT_EQ(found.size(), 1u) << "collider " << i;
        EXPECT_EQ(found[0].Get(), expected) << "collider " << i;
        if (replaced) {
            EXPECT_TRUE(physics.OverlapBox(at(i), Vec3(0.05f), QuatIdentity).empty()) << "destroyed " << i;
        }
    }
}

TEST_F(ColliderSync, DestroyedColliderStaysUntilTheEndOfTheFrame) {
    SceneObject& crate = Object("Crate");
    Box(crate);
    struct Destroyer : Component {
        SceneObject* target = nullptr;
        void Update() override {
            // The exchange clears the target, so later updates don't destroy it again.
            if (target) GetWorld().Destroy(*std::exchange(target, nullptr));
        }
    };
    struct Probe : Component {
        PhysicsWorld* physics = nullptr;
        // Starts at a number the query can't give here, so the test fails if LateUpdate never ran.
        std::size_t seen = 99;
        // Runs after the updates of the same frame, when Destroy has been called but the frame
        // hasn't ended.
        void LateUpdate() override { seen = physics->OverlapBox(Vec3(0), Vec3(0.1f), QuatIdentity).size(); }
    };
    SceneObject& watcher = Object("Watcher", {50, 0, 0});
    auto& destroyer = watcher.AddComponent<Destroyer>();
    auto& probe = watcher.AddComponent<Probe>();
    probe.physics = &physics;
    destroyer.target = &crate;
    RunFrames(1);
    EXPECT_EQ(probe.seen, 1u) << "still there after it was destroyed in this frame's updates";
    EXPECT_EQ(physics.OverlapBox(Vec3(0), Vec3(0.1f), QuatIdentity).size(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(ColliderSync, ChangesMadeWhileOutOfPhysicsAreThereWhenItComesBack) {
    SceneObject& o = Object("Crate");
    BoxCollider& box = Box(o);
    RigidBody& body = Kinematic(o);
    StepPhysics();
    body.SetDetectCollisions(false);
    StepPhysics();
    EXPECT_FALSE(box.InPhysics());
    box.SetSize({3, 1, 1});
    o.GetTransform().SetPosition({4, 0, 0});
    o.GetTransform().SetLocalScale({1, 2, 1});
    // This step runs while the collider is out. The changes above must not be used up here and
    // then be missing on its return.
    StepPhysics();
    body.SetDetectCollisions(true);
    StepPhysics();
    ExpectNear(box.GetBounds().center, {4, 0, 0});
    // Size 3 gives a half extent of 1.5 along x, and the y scale of 2 turns 0.5 into 1.
    ExpectNear(box.GetBounds().extents, {1.5f, 1, 0.5f});
}

TEST_F(ColliderSync, FollowsLayerChanges) {
    SceneObject& o = Object("Brick");
    Box(o);
    EXPECT_EQ(physics.OverlapBox(Vec3(0), Vec3(0.1f), QuatIdentity, LayerBit(12)).size(), 0u);
    o.SetLayer(12);
    // Again no step: the query has to see the new layer by itself.
    EXPECT_EQ(physics.OverlapBox(Vec3(0), Vec3(0.1f), QuatIdentity, LayerBit(12)).size(), 1u);
}

TEST_F(ColliderSync, AttachedBodyIsOnTheObjectOrNearestAncestor) {
    SceneObject& root = Object("Root");
    RigidBody& far = Kinematic(root);
    SceneObject& mid = Object("Mid", {0, 0, 0}, &root);
    SceneObject& leaf = Object("Leaf", {0, 0, 0}, &mid);
    BoxCollider& box = Box(leaf);
    StepPhysics();
    EXPECT_EQ(box.AttachedRigidBody(), &far);
    RigidBody& near = Kinematic(mid);
    StepPhysics();
    EXPECT_EQ(box.AttachedRigidBody(), &near);
    // A disabled body is passed over, so the search goes on up to Root's.
    near.SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(box.AttachedRigidBody(), &far);
    // With no enabled body above it, it is static again, and says so.
    far.SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(box.AttachedRigidBody(), nullptr);
    far.SetEnabled(true);
    StepPhysics();
    EXPECT_EQ(box.AttachedRigidBody(), &far);
    // Destroys the body component, not Root, so the box stays and has to let go of a body that no
    // longer exists.
    world.Destroy(far);
    RunFrames(1);
    StepPhysics();
    EXPECT_EQ(box.AttachedRigidBody(), nullptr);
}

// The step syncs only colliders whose transforms said they changed; these are the moves that
// are easy to miss that way.
TEST_F(ColliderSync, FollowsMovesThatOnlyTheirAncestorsMadeAfterAnyRead) {
    SceneObject& root = Object("Root");
    SceneObject& stack = Object("Stack", {0, 0, 0}, &root);
    SceneObject& brick = Object("Brick", {0, 1, 0}, &stack);
    BoxCollider& box = Box(brick);
    StepPhysics();
    // Moved twice between steps, read in between (the read makes its pose fresh again).
    stack.GetTransform().SetPosition({5, 0, 0});
    ExpectNear(brick.GetTransform().Position(), {5, 1, 0});
    root.GetTransform().SetPosition({0, 0, 7});
    StepPhysics();
    // Stack's 5 along x and Root's later 7 along z must both arrive. A move missed after the read
    // would leave z at 0.
    ExpectNear(box.GetBounds().center, {5, 1, 7});
    // Moved while still stale from a move nobody read.
    stack.GetTransform().SetLocalPosition({1, 0, 0});
    root.GetTransform().SetPosition({0, 0, 0});
    StepPhysics();
    // Stack was already stale when Root moved back. If that second move were dropped, z would
    // still be 7.
    ExpectNear(box.GetBounds().center, {1, 1, 0});
}

TEST_F(ColliderSync, CollidersSharingAnObjectFollowItWhileTheOthersComeAndGo) {
    SceneObject& o = Object("Crate");
    BoxCollider& a = Box(o);
    BoxCollider& b = Box(o);
    BoxCollider& c = Box(o);
    StepPhysics();
    b.SetEnabled(false);  // the middle one of the object's colliders leaves
    o.GetTransform().SetPosition({3, 0, 0});
    // Taking out the middle collider must not cut the others off from the object's moves, so the
    // ones on both sides of it are checked.
    StepPhysics();
    ExpectNear(a.GetBounds().center, {3, 0, 0});
    ExpectNear(c.GetBounds().center, {3, 0, 0});
    a.SetEnabled(false);
    // One leaves and another returns before the next step, so the object's set of colliders
    // changes while its size stays at two.
    b.SetEnabled(true);
    o.GetTransform().SetPosition({6, 0, 0});
    StepPhysics();
    ExpectNear(b.GetBounds().center, {6, 0, 0});
    ExpectNear(c.GetBounds().center, {6, 0, 0});
    a.SetEnabled(true);
    o.SetLayer(12);
    StepPhysics();
    // One layer change on the object must reach its three colliders, including the one enabled
    // just before it.
    EXPECT_EQ(physics.OverlapBox({6, 0, 0}, Vec3(0.1f), QuatIdentity, LayerBit(12)).size(), 3u);
}

// With nothing that can pair with a settled box (no trigger of a body, no simulated body), its
// moves wait; a sensor that comes later still finds each box where it now is, and not where
// it was, and so does a query.
TEST_F(ColliderSync, MovesThatWaitedAreInPlaceWhenSomethingCanPairWithThem) {
    SceneObject& moved = Object("Moved", {0, 0, 0});
    Box(moved);
    SceneObject& still = Object("Still", {20, 0, 0});
    Box(still);
    // Bodies with no collider yet: nothing that can pair with a box.
    SceneObject& atOld = Object("AtOld", {0, 0, 0});
    Kinematic(atOld);
    Record(atOld);
    SceneObject& atNew = Object("AtNew", {5, 0, 0});
    Kinematic(atNew);
    Record(atNew);
    StepPhysics();
    for (int i = 1; i <= 10; ++i) {
        moved.GetTransform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
        StepPhysics();
    }
    Box(atOld, Vec3(1), true);
    Box(atNew, Vec3(1), true);
    StepPhysics();
    EXPECT_EQ(Take(), (std::vector<std::string>{"AtNew enter Moved"}));
    moved.GetTransform().SetPosition({20, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (std::vector<std::string>{"AtNew exit Moved"}));
    EXPECT_EQ(physics.OverlapBox({20, 0, 0}, Vec3(0.1f), QuatIdentity).size(), 2u);
}

}  // namespace
}  // namespace kiln::test
