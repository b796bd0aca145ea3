/*
 * Checks box casts and box overlaps against a row of boxes on the x axis, placed so that the
 * answers can be worked out by hand. A cast's distance is how far the box travels until it
 * touches: from the origin, a box of half extent 0.5 reaches Near after 5 - 0.5 - 0.5 = 4. The
 * same row then serves for masks, trigger choices, result order, limited output arrays and starts
 * that already overlap. A last group covers colliders destroyed after a hit and a body leaving out
 * its own colliders.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace kiln::test {
namespace {

// Stands for no distance limit in calls that must fill that argument to reach the mask after it.
constexpr float Endless = std::numeric_limits<float>::infinity();

// Unit crates at x = 5 ("Near", layer 0), x = 8 ("Far", layer 12), and a trigger "Zone" at
// x = 11; everything else is empty.
class BoxQueries : public PhysicsFixture {
protected:
    // The tests rely on the order Near, Far, Zone along +x and on exact hit counts, so anything
    // added on this line changes their results. Only Far is on layer 12, which lets a mask pick it
    // out.
    BoxQueries() {
        nearCrate = &Box(Object("Near", {5, 0, 0}));
        SceneObject& far = Object("Far", {8, 0, 0});
        far.SetLayer(12);
        farCrate = &Box(far);
        zone = &Box(Object("Zone", {11, 0, 0}), Vec3(1), true);
    }
    BoxCollider* nearCrate = nullptr;
    BoxCollider* farCrate = nullptr;
    BoxCollider* zone = nullptr;
};

struct CastCase {
    const char* name;
    Vec3 start;
    Vec3 halfExtents;
    Quat rotation;
    Vec3 direction;
    float distance;  ///< expected distance to Near
};

class BoxCastDistances : public BoxQueries, public ::testing::WithParamInterface<CastCase> {};

TEST_P(BoxCastDistances, AreExact) {
    const CastCase& c = GetParam();
    auto hit = physics.BoxCast(c.start, c.halfExtents, c.rotation, c.direction);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), nearCrate);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    // The normal is the reverse of the direction only because these casts run along x into a face
    // square to it. A slanted cast would need its own expected normal.
    ExpectNear(hit->normal, -glm::normalize(c.direction), 1e-3f);
}

// Near spans 4.5 to 5.5. The direction of length 7 still gives 4, so distances are in world units,
// not multiples of the direction. The thin box travels 5 - 0.5 - 0.1 = 4.4, and the one from
// behind 6.5 - 0.25 - 5.5 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxCastDistances,
    ::testing::Values(
        CastCase{"unit", {0, 0, 0}, Vec3(0.5f), QuatIdentity, {1, 0, 0}, 4.0f},
        CastCase{"longDirection", {0, 0, 0}, Vec3(0.5f), QuatIdentity, {7, 0, 0}, 4.0f},
        CastCase{"thin", {0, 0.3f, 0}, {0.1f, 0.1f, 0.1f}, QuatIdentity, {1, 0, 0}, 4.4f},
        // Turned 45° about up, its corner leads: half diagonal 0.7071.
        CastCase{"turned", {0, 0, 0}, Vec3(0.5f), Euler(0, 45, 0), {1, 0, 0}, 4.5f - std::sqrt(0.5f)},
        CastCase{"fromBehind", {6.5f, 0, 0}, Vec3(0.25f), QuatIdentity, {-1, 0, 0}, 0.75f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoxQueries, CastStopsAtMaxDistanceAndHonoursTheMask) {
    // 3.9 and 4.1 lie on either side of the exact distance 4.
    EXPECT_FALSE(physics.BoxCast(Vec3(0), Vec3(0.5f), QuatIdentity, {1, 0, 0}, 3.9f));
    EXPECT_TRUE(physics.BoxCast(Vec3(0), Vec3(0.5f), QuatIdentity, {1, 0, 0}, 4.1f));
    // Near is in the way but not in the mask, so the box passes through it to Far: 8 - 0.5 - 0.5 =
    // 7.
    auto far = physics.BoxCast(Vec3(0), Vec3(0.5f), QuatIdentity, {1, 0, 0}, Endless, LayerBit(12));
    ASSERT_TRUE(far);
    EXPECT_EQ(far->collider.Get(), farCrate);
    EXPECT_NEAR(far->distance, 7.0f, 1e-4f);
    EXPECT_FALSE(physics.BoxCast(Vec3(0), Vec3(0.5f), QuatIdentity, {0, 1, 0}));
}

TEST_F(BoxQueries, DefaultCastMaskLeavesOutLayerTwo) {
    nearCrate->Owner().SetLayer(IgnoreCastsLayer);
    auto hit = physics.BoxCast(Vec3(0), Vec3(0.5f), QuatIdentity, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), farCrate);
    // The probe is inside Near, so the miss comes from the mask: CheckBox shares the casts'
    // default.
    EXPECT_FALSE(physics.CheckBox({5, 0, 0}, Vec3(0.1f), QuatIdentity));
    // Overlaps select every layer by default.
    EXPECT_EQ(physics.OverlapBox({5, 0, 0}, Vec3(0.1f), QuatIdentity).size(), 1u);
}

TEST_F(BoxQueries, CastAllListsEveryHitNearestFirst) {
    auto hits = physics.BoxCastAll(Vec3(0), Vec3(0.5f), QuatIdentity, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.Get(), nearCrate);
    EXPECT_EQ(hits[1].collider.Get(), farCrate);
    EXPECT_EQ(hits[2].collider.Get(), zone);
    EXPECT_NEAR(hits[1].distance, 7.0f, 1e-4f);
    // With no choice given the trigger is listed too: 11 - 0.5 - 0.5 = 10.
    EXPECT_NEAR(hits[2].distance, 10.0f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 4.5f, 1e-3f);
}

TEST_F(BoxQueries, NonAllocWritesAtMostItsArray) {
    CastHit two[2];
    // Three colliders lie along the sweep but the array holds two. The nearest two are written,
    // and the return value is the number written.
    EXPECT_EQ(physics.BoxCastNonAlloc(Vec3(0), Vec3(0.5f), QuatIdentity, {1, 0, 0}, two), 2);
    EXPECT_EQ(two[0].collider.Get(), nearCrate);
    EXPECT_EQ(two[1].collider.Get(), farCrate);
    CastHit none[1];
    EXPECT_EQ(physics.BoxCastNonAlloc(Vec3(0), Vec3(0.5f), QuatIdentity, {0, 1, 0}, none), 0);

    Ref<Collider> found[1];
    // The probe spans x from 4.5 to 8.5 and so meets Near and Far, but there is room for only one.
    // With four places below, the answer is 2, not the array's size.
    EXPECT_EQ(physics.OverlapBoxNonAlloc({6.5f, 0, 0}, {2, 1, 1}, QuatIdentity, found), 1);
    EXPECT_EQ(found[0].Get(), nearCrate);
    Ref<Collider> many[4];
    EXPECT_EQ(physics.OverlapBoxNonAlloc({6.5f, 0, 0}, {2, 1, 1}, QuatIdentity, many), 2);
}

TEST_F(BoxQueries, BoxAlreadyOverlappingIsAHitAtDistanceZero) {
    auto hit = physics.BoxCast({4.8f, 0, 0}, Vec3(0.5f), QuatIdentity, {-1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), nearCrate);
    EXPECT_EQ(hit->distance, 0.0f);
    // The box spans 4.3 to 5.3 and is mostly on Near's -x side, yet the normal is +x: for a
    // starting overlap it is the reverse of the cast direction, not the shortest way out.
    ExpectNear(hit->normal, {1, 0, 0});
    // Cast all lists it once, first, then the rest along the sweep.
    auto hits = physics.BoxCastAll({4.8f, 0, 0}, Vec3(0.5f), QuatIdentity, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.Get(), nearCrate);
    // Far is reached after 8 - 0.5 - 0.5 - 4.8 = 2.2.
    EXPECT_NEAR(hits[1].distance, 2.2f, 1e-4f);
}

struct TriggerCase {
    bool global;
    QueryTriggerInteraction choice;
    bool seesZone;
};

class QueryTriggers : public BoxQueries, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(QueryTriggers, ChoiceDecides) {
    const TriggerCase& c = GetParam();
    physics.SetQueriesHitTriggers(c.global);
    // The start spans 9.1 to 9.9, past Far and short of Zone, so Zone is the only thing this sweep
    // can hit.
    auto hits =
        physics.BoxCastAll({9.5f, 0, 0}, Vec3(0.4f), QuatIdentity, {1, 0, 0}, Endless, AllLayers, c.choice);
    EXPECT_EQ(hits.size(), c.seesZone ? 1u : 0u);
    EXPECT_EQ(physics.CheckBox({11, 0, 0}, Vec3(0.1f), QuatIdentity, AllLayers, c.choice), c.seesZone);
    EXPECT_EQ(physics.OverlapBox({11, 0, 0}, Vec3(0.1f), QuatIdentity, AllLayers, c.choice).size(),
              c.seesZone ? 1u : 0u);
}

// The first two rows follow the global setting. The last two set it against the explicit choice,
// to show that the choice wins.
INSTANTIATE_TEST_SUITE_P(Choices, QueryTriggers,
                         ::testing::Values(TriggerCase{true, QueryTriggerInteraction::UseGlobal, true},
                                           TriggerCase{false, QueryTriggerInteraction::UseGlobal, false},
                                           TriggerCase{true, QueryTriggerInteraction::Ignore, false},
                                           TriggerCase{false, QueryTriggerInteraction::Collide, true}));

TEST_F(BoxQueries, OverlapCountsTouchingAndRespectsRotation) {
    // Faces meet at x = 4.5.
    EXPECT_TRUE(physics.CheckBox({4, 0, 0}, Vec3(0.5f), QuatIdentity));
    // Moved back by 0.01, the faces no longer meet, so touching is counted without a wide margin.
    EXPECT_FALSE(physics.CheckBox({3.99f, 0, 0}, Vec3(0.5f), QuatIdentity));
    // A thin bar along z misses the crate's corner region until it is turned toward it.
    EXPECT_FALSE(physics.CheckBox({5.8f, 0, 0.8f}, {0.05f, 0.5f, 0.3f}, QuatIdentity));
    // This bar is longer as well as turned, but length alone wouldn't help: unturned, it stays at
    // x = 5.75 or more, clear of Near's face at 5.5. Turned, one end reaches about (5.38, 0.38),
    // inside the crate.
    EXPECT_TRUE(physics.CheckBox({5.8f, 0, 0.8f}, {0.05f, 0.5f, 0.6f}, Euler(0, 45, 0)));
}

// With no direction there is nothing to sweep or normalise, so the cast comes down to an overlap
// test at the start.
TEST_F(BoxQueries, ZeroDirectionFindsOnlyOverlaps) {
    EXPECT_FALSE(physics.BoxCast(Vec3(0), Vec3(0.5f), QuatIdentity, Vec3(0)));
    auto hit = physics.BoxCast({5, 0, 0}, Vec3(0.1f), QuatIdentity, Vec3(0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->distance, 0.0f);
}

TEST_F(BoxQueries, HitsReadAsNoneOnceTheColliderIsGone) {
    auto hit = physics.BoxCast(Vec3(0), Vec3(0.5f), QuatIdentity, {1, 0, 0});
    ASSERT_TRUE(hit);
    world.Destroy(nearCrate->Owner());
    RunFrames(1);
    // The hit outlives the collider it names, so its reference must read as null, and Body() must
    // cope with that.
    EXPECT_EQ(hit->collider.Get(), nullptr);
    EXPECT_EQ(hit->Body(), nullptr);
}

TEST_F(BoxQueries, CastShapeCanLeaveOutABodysOwnColliders) {
    SceneObject& mover = Object("Mover", {0, 0, 0});
    RigidBody& body = Kinematic(mover);
    BoxCollider& own = Box(mover);
    SceneObject& carried = Object("Carried", {1, 0, 0}, &mover);
    Box(carried);
    QueryOptions options;
    std::vector<CastHit> hits;
    ASSERT_TRUE(physics.CastShape(CollisionShape::Box(Vec3(0.5f)), Vec3(0), QuatIdentity, {1, 0, 0}, 20,
                                  options, hits));
    EXPECT_EQ(hits.size(), 5u);  // own box, carried box, Near, Far, Zone
    hits.clear();
    // Naming one collider leaves out Carried's as well, because both belong to Mover's body. Five
    // hits become three.
    options.ignore = &own;
    ASSERT_TRUE(physics.CastShape(CollisionShape::Box(Vec3(0.5f)), Vec3(0), QuatIdentity, {1, 0, 0}, 20,
                                  options, hits));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.Get(), nearCrate);
    // Near has no rigid body on it or above it, so a valid hit can still have no body.
    EXPECT_EQ(hits[0].Body(), nullptr);
    (void)body;
}

}  // namespace
}  // namespace kiln::test
