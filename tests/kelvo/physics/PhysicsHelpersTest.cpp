/*
 * Checks layer mask arithmetic, small helpers for colliders, bodies and bounds, and the
 * PhysicsHelper box queries, which accept either a box or a BoxCollider. The mask and bounds tests
 * need no world; the others build objects through a physics fixture. The query tests share one
 * solid crate and one trigger further along x, so an expected count of one or two depends on
 * whether trigger handling, layer masks or the size of the result buffer leaves something out.
 */
#include <climits>

#include "../../kiln/physics/PhysicsFixture.h"
#include "kelvo/base/extensions/ComponentExtensions.h"
#include "kelvo/base/physics/BoundsExtensions.h"
#include "kelvo/base/physics/BoxColliderExtensions.h"
#include "kelvo/base/physics/ColliderExtension.h"
#include "kelvo/base/physics/LayerMaskExtensions.h"
#include "kelvo/base/physics/LayerMaskHelper.h"
#include "kelvo/base/physics/Layers.h"
#include "kelvo/base/physics/PhysicsHelper.h"
#include "kelvo/base/physics/RigidBodyExtensions.h"

namespace Kelvo::Base {
namespace {

using namespace kiln;
using kiln::ExpectNear;
using Helpers = kiln::test::PhysicsFixture;
using QBox = Kelvo::Base::Box;  // the fixture has a Box() of its own

TEST(LayerMasks, EntriesHoldNumbersAndMaskMakesTheBit) {
    EXPECT_EQ(Layers::Brick, 12);
    EXPECT_EQ(LayerMaskExtensions::Mask(Layers::Brick), 4096);
    EXPECT_EQ(LayerMaskExtensions::Mask(33), 2) << "the shift is taken modulo 32";
    // Layer 31 lands on the sign bit, so the mask is negative yet still valid.
    EXPECT_EQ(LayerMaskExtensions::Mask(31), INT_MIN);
    // Unlike Mask, GetMask drops numbers outside 0 to 31 instead of wrapping them: 40 would
    // otherwise add bit 8. Layers 0 and 2 give 1 + 4 = 5, and the excluding form is its
    // complement, ~5 = −6.
    EXPECT_EQ(LayerMaskHelper::GetMask({0, 2, 40, -1}), 5);
    EXPECT_EQ(LayerMaskHelper::GetMaskExcluding({0, 2, 40, -1}), -6);
    EXPECT_EQ(LayerMaskHelper::GetMask({}), 0);
    const std::int32_t array[] = {Layers::Player, Layers::MachineInventory};
    EXPECT_EQ(LayerMaskHelper::GetMask(array), (1 << 10) | (1 << 20));
    EXPECT_EQ(LayerMaskHelper::GetMaskExcluding(array), ~((1 << 10) | (1 << 20)));
}

TEST_F(Helpers, CompareLayerTakesTheEntryAsANumber) {
    SceneObject& brick = Object("Brick");
    brick.SetLayer(12);
    BoxCollider& c = Box(brick);
    EXPECT_TRUE(ComponentExtensions::CompareLayer(c, Layers::Brick));
    // Passing a mask where a layer number is expected compares 4096 with 12 and fails.
    EXPECT_FALSE(ComponentExtensions::CompareLayer(c, LayerMaskExtensions::Mask(Layers::Brick)));
}

TEST_F(Helpers, ApplyDragScalesEachAxisByOneStep) {
    SceneObject& o = Object("Crate");
    Box(o);
    RigidBody& body = o.AddComponent<RigidBody>();
    body.SetVelocity({2, -3, 4});
    RigidBodyExtensions::ApplyDrag(body, Vec3(0));
    EXPECT_EQ(body.Velocity(), Vec3(2, -3, 4));
    // Each axis is multiplied by 1 − drag × 0.02, so x gets 0.8 and y, without drag, keeps its
    // speed. The factor is not clamped at zero, so a large drag turns the velocity round instead
    // of stopping it.
    RigidBodyExtensions::ApplyDrag(body, {10, 0, 100});
    ExpectNear(body.Velocity(), {2 * 0.8f, -3, -4});  // 1 − 100 × 0.02 = −1 reverses z
}

TEST_F(Helpers, WorldBoxOfAColliderCarriesCentreScaleAndRotation) {
    SceneObject& parent = Object("Stack", {10, 0, 0});
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    SceneObject& o = Object("Brick", {0, 0, 0}, &parent);
    o.GetTransform().SetLocalScale({1, 3, 1});
    BoxCollider& c = Box(o, Vec3(2));
    c.SetCenter({1, 0, 0});
    QBox box = BoxColliderExtensions::GetWorldBox(c);
    // A size of 2 gives half extents of 1, which the local scale (1, 3, 1) stretches to (1, 3, 1).
    ExpectNear(box.halfExtents, {1, 3, 1});
    ExpectNear(box.center, {10, 0, -1});  // local +x turns to −z
    EXPECT_NEAR(AngleBetween(box.rotation, Euler(0, 90, 0)), 0.0f, 1e-3f);
}

TEST_F(Helpers, ComponentOnBodyIsLookedUpOnTheBodysObjectOnly) {
    struct Marker : Component {};
    SceneObject& loose = Object("Loose");
    BoxCollider& looseBox = Box(loose);
    loose.AddComponent<Marker>();
    // Starts as a non-null address that is never dereferenced, so a null afterwards proves that
    // the failed lookup wrote to it.
    Marker* value = reinterpret_cast<Marker*>(&loose);
    EXPECT_FALSE(ColliderExtension::TryGetComponentOnBody(looseBox, value));
    EXPECT_EQ(value, nullptr) << "no body, even with a Marker beside the collider";

    SceneObject& player = Object("Player");
    Kinematic(player);
    Marker& mark = player.AddComponent<Marker>();
    // The trigger has no Marker of its own; the lookup must go from its collider to the body on
    // the parent and search there.
    SceneObject& trigger = Object("Trigger", {0, 0, 0}, &player);
    BoxCollider& c = Box(trigger, Vec3(1), true);
    StepPhysics();
    EXPECT_TRUE(ColliderExtension::TryGetComponentOnBody(c, value));
    EXPECT_EQ(value, &mark);
    world.Destroy(mark);
    EXPECT_FALSE(ColliderExtension::TryGetComponentOnBody(c, value)) << "a destroyed one is not alive";
}

TEST(BoundsRects, TakeTheGroundPlaneOrTheFront) {
    Bounds b{{1, 2, 3}, {0.5f, 1, 1.5f}};
    // The rectangle holds the minimum corner and then the size: x starts at 1 − 0.5 = 0.5 and z at
    // 3 − 1.5 = 1.5, with full sizes 1 and 3.
    EXPECT_EQ(BoundsExtensions::RectXZ(b), (Rect{0.5f, 1.5f, 1, 3}));
    EXPECT_EQ(BoundsExtensions::RectXY(b), (Rect{0.5f, 1, 1, 2}));
}

// A unit crate at x = 5 and a trigger at x = 8.
class HelperQueries : public kiln::test::PhysicsFixture {
protected:
    HelperQueries() {
        crate = &Box(Object("Crate", {5, 0, 0}));
        zone = &Box(Object("Zone", {8, 0, 0}), Vec3(1), true);
    }
    BoxCollider* crate = nullptr;
    BoxCollider* zone = nullptr;
};

TEST_F(HelperQueries, BoxFormsPassTheBoxOn) {
    CastHit hit;
    ASSERT_TRUE(PhysicsHelper::BoxCast(QBox(Vec3(0), Vec3(0.5f)), {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), crate);
    // The cast box's leading face starts at x = 0.5 and the crate's near face is at 4.5, so the
    // box travels 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_FALSE(PhysicsHelper::BoxCast(QBox(Vec3(0), Vec3(0.5f)), {-1, 0, 0}, hit));
    // The hit still held the crate from the cast before, so a null collider shows that a miss
    // clears it.
    EXPECT_EQ(hit.collider.Get(), nullptr);

    EXPECT_EQ(PhysicsHelper::BoxCastAll(QBox(Vec3(0), Vec3(0.5f)), {1, 0, 0}).size(), 2u);
    EXPECT_EQ(PhysicsHelper::BoxCastAll(QBox(Vec3(0), Vec3(0.5f)), {1, 0, 0}, PhysicsHelper::Infinity,
                                        AllLayers, QueryTriggerInteraction::Ignore)
                  .size(),
              1u);
    CastHit one[1];
    // Two colliders lie in the path, but the count stops at the length of the buffer.
    EXPECT_EQ(PhysicsHelper::BoxCastNonAlloc(QBox(Vec3(0), Vec3(0.5f)), {1, 0, 0}, one), 1);
    EXPECT_TRUE(PhysicsHelper::CheckBox(QBox({5, 0, 0}, Vec3(0.1f))));
    // The box spans x from 4.5 to 8.5 and so reaches both the crate and the trigger, which overlap
    // queries include by default.
    EXPECT_EQ(PhysicsHelper::OverlapBox(QBox({6.5f, 0, 0}, {2, 1, 1})).size(), 2u);
    Ref<Collider> found[1];
    EXPECT_EQ(PhysicsHelper::OverlapBoxNonAlloc(QBox({6.5f, 0, 0}, {2, 1, 1}), found), 1);
    EXPECT_EQ(found[0].Get(), crate);
}

TEST_F(HelperQueries, DefaultMasksLeaveOutLayerTwoForCastsOnly) {
    crate->Owner().SetLayer(Layers::Ignore_Raycast);
    CastHit hit;
    ASSERT_TRUE(PhysicsHelper::BoxCast(QBox(Vec3(0), Vec3(0.5f)), {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), zone);
    // CheckBox leaves out layer 2 by default as the casts do, while OverlapBox below still finds
    // the crate there.
    EXPECT_FALSE(PhysicsHelper::CheckBox(QBox({5, 0, 0}, Vec3(0.1f))));
    EXPECT_EQ(PhysicsHelper::OverlapBox(QBox({5, 0, 0}, Vec3(0.1f))).size(), 1u);
}

TEST_F(HelperQueries, ColliderFormsUseTheCollidersWorldBox) {
    // The caster sits on layer 2 so that it does not find itself.
    SceneObject& caster = Object("Caster", {0, 0, 0});
    caster.SetLayer(Layers::Ignore_Raycast);
    caster.GetTransform().SetLocalScale({1, 1, 2});
    BoxCollider& c = Box(caster, Vec3(1));
    c.SetCenter({1, 0, 0});  // world box centred at x = 1, half extents (0.5, 0.5, 1)
    CastHit hit;
    ASSERT_TRUE(PhysicsHelper::BoxCast(c, {1, 0, 0}, hit));
    // The caster's world box ends at x = 1.5, 3 short of the crate's face at 4.5.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_EQ(PhysicsHelper::BoxCastAll(c, {1, 0, 0}).size(), 2u);
    CastHit hits[4];
    EXPECT_EQ(PhysicsHelper::BoxCastNonAlloc(c, {1, 0, 0}, hits), 2);
    // The caster fills its own box, but its layer 2 is outside CheckBox's default mask; OverlapBox
    // has no such exclusion and reports the caster itself.
    EXPECT_FALSE(PhysicsHelper::CheckBox(c));
    EXPECT_EQ(PhysicsHelper::OverlapBox(c).size(), 1u) << "only itself";
    Ref<Collider> found[2];
    EXPECT_EQ(PhysicsHelper::OverlapBoxNonAlloc(c, found), 1);
    EXPECT_EQ(found[0].Get(), &c);
}

}  // namespace
}  // namespace Kelvo::Base
