/*
 * Moves a kinematic trigger on and off a static solid and compares the enter, stay and exit
 * notices of each physics step, in order, with the expected list. Both objects carry a recorder
 * that writes to one shared log, and Take empties that log, so each check covers just the steps
 * since the last one. Other tests end or restart a touch without moving anything: by scale, layer,
 * trigger flag, body settings, or by disabling or destroying a side. A change shows up in the log
 * only once a physics step has run, hence the StepPhysics before each check.
 */
#include <functional>

#include "PhysicsFixture.h"

namespace kiln::test {
namespace {

using Notices = std::vector<std::string>;

// A kinematic trigger "Sensor" that can be moved onto a static solid "Crate" at x = 5.
class TriggerPairs : public PhysicsFixture {
protected:
    TriggerPairs() {
        // The crate is made before the sensor, and the two notices of a pair are expected in
        // creation order, so the crate's line leads in the lists below.
        crate = &Object("Crate", {5, 0, 0});
        Box(*crate);
        Record(*crate);
        sensor = &Object("Sensor", {0, 0, 0});
        Box(*sensor, Vec3(1), true);
        Kinematic(*sensor);
        Record(*sensor);
    }
    void MoveSensor(float x) { sensor->GetTransform().SetPosition({x, 0, 0}); }

    SceneObject* crate = nullptr;
    SceneObject* sensor = nullptr;
};

TEST_F(TriggerPairs, EnterThenStayEachStepThenExit) {
    StepPhysics();
    EXPECT_TRUE(Take().empty());

    // The sensor now spans 4 to 5 and the crate 4.5 to 5.5, so they overlap by half a unit. Most
    // tests here use this position.
    MoveSensor(4.5f);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate enter Sensor", "Sensor enter Crate"}));
    auto touching = physics.TouchingColliders(*sensor->GetComponent<Collider>());
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0].Get(), crate->GetComponent<Collider>());
    // Two steps in one go give two full rounds of stays, one notice per side and step.
    StepPhysics(2);
    EXPECT_EQ(Take(),
              (Notices{"Crate stay Sensor", "Sensor stay Crate", "Crate stay Sensor", "Sensor stay Crate"}));

    MoveSensor(0);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate exit Sensor", "Sensor exit Crate"}));
    StepPhysics();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerPairs, NoticesComeAfterThePhysicsStepNotBeforeIt) {
    MoveSensor(4.5f);
    // Frame 1 has no physics step (1/60 s < 0.02 s): nothing yet, even to queries' eyes.
    world.RunFrame(Frame);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.TouchingPairCount(), 0u);
    // Two frames add up to 0.033 s, past the 0.02 s step, so this frame runs the first physics
    // step and the pair appears with its two enters.
    world.RunFrame(Frame);
    EXPECT_EQ(Take().size(), 2u);
    EXPECT_TRUE(physics.AreTouching(*crate->GetComponent<Collider>(), *sensor->GetComponent<Collider>()));
}

TEST_F(TriggerPairs, TouchingFacesCountAsTouching) {
    MoveSensor(4.0f);  // faces meet at x = 4.5
    StepPhysics();
    EXPECT_EQ(Take().size(), 2u);
    // A gap of 0.001 already ends the touch, so pairs may not be kept alive by any contact margin
    // of that size or more.
    MoveSensor(3.999f);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate exit Sensor", "Sensor exit Crate"}));
}

TEST_F(TriggerPairs, ScalingWhileTouchingKeepsThePairAndQueriesSeeTheNewSize) {
    MoveSensor(4.2f);  // overlaps the crate's face at x = 4.5 by 0.2
    StepPhysics();
    EXPECT_EQ(Take().size(), 2u);
    // Looks for the crate's own collider among the results, with a probe of half size 0.01, so a
    // hit tells to within 0.01 whether the crate covers the point.
    auto crateHit = [&](Vec3 at) {
        for (const Ref<Collider>& c : physics.OverlapBox(at, Vec3(0.01f), QuatIdentity))
            if (c.Get() == crate->GetComponent<Collider>()) return true;
        return false;
    };

    // A pop: the crate grows a little each step and settles back, and the sensor only stays.
    for (float scale : {1.1f, 1.2f, 1.3f, 1.2f, 1.1f, 1.0f, 1.5f}) {
        // No scale here is below 1, so the crate's near face lies between 4.5 and 4.25, and the
        // sensor, which reaches to 4.7, overlaps it throughout. A pair rebuilt on a change of size
        // would show up as an exit and an enter.
        crate->GetTransform().SetLocalScale(Vec3(scale));
        StepPhysics();
        EXPECT_EQ(Take(), (Notices{"Crate stay Sensor", "Sensor stay Crate"})) << "scale " << scale;
    }
    EXPECT_TRUE(crateHit({5.7f, 0, 0}));  // 5 + 0.75
    auto hit = physics.BoxCast({10, 0, 0}, Vec3(0.1f), QuatIdentity, {-1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10 - 0.1f - 5.75f, 1e-3f);

    // Shrunk clear of the sensor, the contacts of the larger crate do not keep the pair.
    crate->GetTransform().SetLocalScale(Vec3(0.5f));  // 4.75 .. 5.25
    // The sensor ends at 4.7 and the crate now begins at 4.75, a gap of 0.05. The point 5.4 below
    // was inside the larger crate and must be free again.
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate exit Sensor", "Sensor exit Crate"}));
    EXPECT_FALSE(crateHit({5.4f, 0, 0}));
    EXPECT_TRUE(crateHit({5.2f, 0, 0}));
    crate->GetTransform().SetLocalScale(Vec3(1));
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate enter Sensor", "Sensor enter Crate"}));
}

// One way for the crate to drop out of a touch. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct Leaving {
    const char* name;
    std::function<void(SceneObject&)> leave;
};

class TriggerPairsLeaving : public TriggerPairs, public ::testing::WithParamInterface<Leaving> {};

TEST_P(TriggerPairsLeaving, OtherSideGetsOneExit) {
    MoveSensor(4.5f);
    StepPhysics(2);
    Take();
    GetParam().leave(*crate);
    // A destroyed crate stays until the end of the frame; a deactivated one leaves at once.
    RunFrames(1);
    StepPhysics(3);
    // The frame in which the crate is destroyed may still run a step and report a stay, so stays
    // before the first exit are skipped. Once something has been kept, stays are kept as well, so
    // one that came after the exit would fail the comparison.
    Notices after;
    for (const std::string& n : Take())
        if (n.find(" stay ") == std::string::npos || !after.empty()) after.push_back(n);
    // The crate's own components are gone or inactive: only the sensor hears of it.
    EXPECT_EQ(after, (Notices{"Sensor exit Crate"}));
    EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerPairsLeaving,
                         ::testing::Values(Leaving{"destroyed",
                                                   [](SceneObject& o) { o.GetWorld().Destroy(o); }},
                                           Leaving{"deactivated", [](SceneObject& o) { o.SetActive(false); }},
                                           Leaving{"parentDeactivated",
                                                   [](SceneObject& o) {
                                                       // The crate goes under an inactive parent.
                                                       SceneObject& hidden =
                                                           o.GetWorld().CreateObject("Hidden");
                                                       hidden.SetActive(false);
                                                       // The crate's own active flag is never touched; it
                                                       // becomes inactive through its new parent alone.
                                                       o.GetTransform().SetParent(&hidden.GetTransform());
                                                   }},
                                           Leaving{"colliderDisabled",
                                                   [](SceneObject& o) {
                                                       o.GetComponent<Collider>()->SetEnabled(false);
                                                       // The crate object itself stays active here and
                                                       // would hear its own exit, so its recorder is
                                                       // switched off to fit the single expected notice.
                                                       o.GetComponent<TriggerRecorder>()->SetEnabled(false);
                                                   }},
                                           Leaving{"colliderDestroyed",
                                                   [](SceneObject& o) {
                                                       o.GetWorld().Destroy(*o.GetComponent<Collider>());
                                                       o.GetComponent<TriggerRecorder>()->SetEnabled(false);
                                                   }}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TriggerPairs, DisabledColliderStillLetsItsObjectHearTheExit) {
    MoveSensor(4.5f);
    StepPhysics();
    Take();
    // Only the collider goes; the sensor's object, body and recorder stay active, so both sides
    // still get their exit.
    sensor->GetComponent<Collider>()->SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate exit Sensor", "Sensor exit Crate"}));
}

TEST_F(TriggerPairs, DestroyedSideIsStillReadableInItsExit) {
    // The crate sits under a parent that is destroyed with it; the exit hook walks up.
    SceneObject& shelf = Object("Shelf", {5, 0, 0});
    // The test counts on the crate keeping its world position of x = 5 under the shelf. Were its 5
    // taken as an offset from the shelf, it would sit at 10, and the sensor would never touch it.
    crate->GetTransform().SetParent(&shelf.GetTransform());
    struct Walker : Component {
        std::string seen;
        // Reads the parent through the collider it is handed, so the destroyed crate, its link to
        // the shelf and the shelf's name must all still be readable while the exit is delivered.
        void OnTriggerExit(Collider& other) override {
            SceneObject* shelf = other.Owner().Parent();
            seen = shelf->Name() + (shelf->IsDestroyed() ? " destroyed" : "");
        }
    };
    auto& walker = sensor->AddComponent<Walker>();
    MoveSensor(4.5f);
    StepPhysics();
    world.Destroy(shelf);
    RunFrames(1);
    StepPhysics();
    EXPECT_EQ(walker.seen, "Shelf destroyed");
}

TEST_F(TriggerPairs, APairNeedsABodyOnOneSide) {
    SceneObject& shelf = Object("Shelf", {0, 10, 0});
    Box(shelf);
    Record(shelf);
    SceneObject& zone = Object("Zone", {0, 10, 0.5f});
    Box(zone, Vec3(1), true);
    Record(zone);
    StepPhysics(2);
    EXPECT_TRUE(Take().empty()) << "static trigger on a static solid";

    // The body goes on the solid, not on the trigger: either side will do. The two already overlap
    // by 0.5 along z, so the pair starts without a move.
    Kinematic(shelf);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Shelf enter Zone", "Zone enter Shelf"}));
}

TEST_F(TriggerPairs, TwoSolidsMakeNoPair) {
    sensor->GetComponent<Collider>()->SetTrigger(false);
    MoveSensor(4.5f);
    StepPhysics(2);
    EXPECT_TRUE(Take().empty());
    sensor->GetComponent<Collider>()->SetTrigger(true);
    // Nothing has moved since the step without notices; the trigger flag alone starts the pair.
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate enter Sensor", "Sensor enter Crate"}));
}

TEST_F(TriggerPairs, CollidersOfOneBodyNeverTouch) {
    // A brick carried as a child of the sensor's body is part of that body.
    SceneObject& brick = Object("Brick", {0.2f, 0, 0}, sensor);
    Box(brick);
    Record(brick);
    StepPhysics(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(brick.GetComponent<Collider>()->AttachedRigidBody(), sensor->GetComponent<RigidBody>());

    // Taken off the body, it is a static brick that the sensor's trigger touches.
    brick.GetTransform().SetParent(nullptr);
    StepPhysics();
    // The sensor was made before the brick, so this time its notice comes first.
    EXPECT_EQ(Take(), (Notices{"Sensor enter Brick", "Brick enter Sensor"}));
    EXPECT_EQ(brick.GetComponent<Collider>()->AttachedRigidBody(), nullptr);
}

TEST_F(TriggerPairs, NoticesReachTheBodysObjectToo) {
    // The trigger sits on a child; the body's object also hears about it, once.
    sensor->GetComponent<Collider>()->SetEnabled(false);
    SceneObject& feeler = Object("Feeler", {0, 0, 0}, sensor);
    Box(feeler, Vec3(1), true);
    Record(feeler);
    MoveSensor(4.5f);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate enter Feeler", "Feeler enter Crate", "Sensor enter Crate"}));
}

TEST_F(TriggerPairs, HookThatDisablesAnotherComponentIsSeenAtOnce) {
    struct Disabler : Component {
        Component* target = nullptr;
        void OnTriggerEnter(Collider&) override { target->SetEnabled(false); }
    };
    auto& first = sensor->AddComponent<Disabler>();
    // Notices reach an object's components in the order they were added, so the disabler runs
    // before this recorder. If the recorder were still called, "Sensor enter Crate" would appear
    // twice.
    auto& late = Record(*sensor);  // after the disabler on the same object
    first.target = &late;
    MoveSensor(4.5f);
    StepPhysics();
    // The sensor's first recorder hears it; the one disabled by the hook does not.
    EXPECT_EQ(Take(), (Notices{"Crate enter Sensor", "Sensor enter Crate"}));
}

struct LayerCase {
    int sensorLayer, crateLayer;
    bool interact;
    bool expectNotice;
};

class TriggerLayers : public TriggerPairs, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TriggerLayers, MatrixDecides) {
    const LayerCase& c = GetParam();
    sensor->SetLayer(c.sensorLayer);
    crate->SetLayer(c.crateLayer);
    // Set before the sensor moves, so the first step with an overlap already follows the matrix.
    physics.SetLayersInteract(10, 12, c.interact);
    MoveSensor(4.5f);
    StepPhysics();
    EXPECT_EQ(Take().size(), c.expectNotice ? 2u : 0u);
}

// The pair 12, 10 shows that the setting works in both directions. Layers 10, 10 and 0, 12 still
// interact with 10, 12 switched off, so the setting affects that one combination and not the whole
// layer. Two notices mean one enter on each side.
INSTANTIATE_TEST_SUITE_P(Matrix, TriggerLayers,
                         ::testing::Values(LayerCase{10, 12, true, true}, LayerCase{10, 12, false, false},
                                           LayerCase{12, 10, false, false}, LayerCase{10, 10, false, true},
                                           LayerCase{0, 12, false, true}));

TEST_F(TriggerPairs, ChangingLayersOrMatrixWhileTouchingEndsAndRestartsThePair) {
    MoveSensor(4.5f);
    StepPhysics();
    Take();
    // The overlap stays the same throughout; only the rules change. The sensor is on layer 0, so
    // switching off 0, 12 ends the pair, layer 5 is still allowed and starts it again, and
    // switching off 0, 5 ends it once more.
    crate->SetLayer(12);
    physics.SetLayersInteract(0, 12, false);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate exit Sensor", "Sensor exit Crate"}));
    crate->SetLayer(5);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate enter Sensor", "Sensor enter Crate"}));
    physics.SetLayersInteract(0, 5, false);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate exit Sensor", "Sensor exit Crate"}));
}

TEST_F(TriggerPairs, BodyWithoutCollisionDetectionMakesNoPairs) {
    MoveSensor(4.5f);
    StepPhysics();
    Take();
    sensor->GetComponent<RigidBody>()->SetDetectCollisions(false);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate exit Sensor", "Sensor exit Crate"}));
    // The boxes still overlap, so the pair comes back as a new enter, not as a stay.
    sensor->GetComponent<RigidBody>()->SetDetectCollisions(true);
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate enter Sensor", "Sensor enter Crate"}));
}

TEST_F(TriggerPairs, OrderIsExitsThenEntersThenStaysByCreationOrder) {
    SceneObject& second = Object("Second", {-5, 0, 0});
    Box(second);
    Record(second);
    // At z = 0.8 this box begins at 0.3 and the sensor ends at 0.5, so they overlap by 0.2. It
    // overlaps the crate too, but two solids make no pair.
    SceneObject& third = Object("Third", {5, 0, 0.8f});
    Box(third);
    Record(third);
    MoveSensor(4.5f);  // touches Crate and Third
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate enter Sensor", "Sensor enter Crate", "Sensor enter Third",
                               "Third enter Sensor"}));
    // The sensor jumps to Second, then stays there.
    MoveSensor(-4.5f);
    // One step ends two pairs and starts one. Second was made before Third, so creation order
    // alone would put its enter ahead of Third's exit; exits go first, and creation order decides
    // only within each kind.
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Crate exit Sensor", "Sensor exit Crate", "Sensor exit Third",
                               "Third exit Sensor", "Sensor enter Second", "Second enter Sensor"}));
    StepPhysics();
    EXPECT_EQ(Take(), (Notices{"Sensor stay Second", "Second stay Sensor"}));
}

}  // namespace
}  // namespace kiln::test
