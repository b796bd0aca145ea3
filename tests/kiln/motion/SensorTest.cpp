/*
 * Checks which objects a `TriggerSensor` reports as detected or lost while colliders enter, leave,
 * are switched off or are destroyed. The fixture's listeners gather the reported names;
 * `TakeDetected` hands over the detected ones and empties the list, while `lost` keeps growing
 * through a test. Detection happens in physics steps, so tests change the scene, step, and then
 * compare names. The sensor remembers what it has reported, and many tests turn on when that
 * memory is kept, dropped or cleared.
 */
#include "../physics/PhysicsFixture.h"
#include "kiln/motion/TriggerSensor.h"

namespace kiln::test {
namespace {

using Names = std::vector<std::string>;

// A kinematic sensor with a 3-unit trigger at the origin; "StackA" sits inside it.
class Sensor : public PhysicsFixture {
protected:
    Sensor() {
        stackA = &Object("StackA", {1, 0, 0});
        Box(*stackA);
        owner = &Object("Sensor");
        Box(*owner, Vec3(3), true);
        Kinematic(*owner);
        // Comes after the trigger box, because a sensor added to an object without a trigger logs
        // a warning at once.
        sensor = &owner->AddComponent<TriggerSensor>();
        sensor->objectDetected.AddListener(Delegate<void(SceneObject*, TriggerSensor*)>::Lambda(
            static_cast<const void*>(nullptr), 1, [this](SceneObject* o, TriggerSensor* s) {
                EXPECT_EQ(s, sensor);
                detected.push_back(o->Name());
            }));
        sensor->objectLost.AddListener(Delegate<void(SceneObject*, TriggerSensor*)>::Lambda(
            static_cast<const void*>(nullptr), 2,
            [this](SceneObject* o, TriggerSensor*) { lost.push_back(o->Name()); }));
    }
    Names TakeDetected() { return std::exchange(detected, {}); }

    SceneObject* stackA = nullptr;
    SceneObject* owner = nullptr;
    TriggerSensor* sensor = nullptr;
    Names detected, lost;
};

TEST_F(Sensor, ReportsEachNewObjectOnce) {
    // Several steps with the object inside still give one report, since it is already remembered.
    StepPhysics(5);
    EXPECT_EQ(TakeDetected(), (Names{"StackA"}));
    SceneObject& b = Object("StackB", {10, 0, 0});
    Box(b);
    StepPhysics(2);
    EXPECT_TRUE(TakeDetected().empty());
    b.GetTransform().SetPosition({-1, 0, 0});
    StepPhysics(3);
    EXPECT_EQ(TakeDetected(), (Names{"StackB"}));
    EXPECT_EQ(sensor->Detected(), (std::vector<SceneObject*>{stackA, &b}));
}

TEST_F(Sensor, ObjectWithSeveralCollidersIsOneObjectUntilAllHaveLeft) {
    Box(*stackA, Vec3(0.5f)).SetCenter({0, 0, 1});  // a second collider on the same object
    StepPhysics(2);
    EXPECT_EQ(TakeDetected(), (Names{"StackA"}));
    // One collider is now off but the other still touches the trigger, so the object is not lost.
    stackA->GetComponents<Collider>()[0]->SetEnabled(false);
    StepPhysics(2);
    EXPECT_TRUE(lost.empty());
    EXPECT_TRUE(sensor->IsDetected(*stackA));
    // Moving the object takes its last touching collider out, and only then is it lost, once for
    // both colliders.
    stackA->GetTransform().SetPosition({20, 0, 0});
    StepPhysics(2);
    EXPECT_EQ(lost, (Names{"StackA"}));
    EXPECT_FALSE(sensor->IsDetected(*stackA));
    stackA->GetTransform().SetPosition({1, 0, 0});
    StepPhysics(2);
    EXPECT_EQ(TakeDetected(), (Names{"StackA"})) << "back again: newly detected";
}

TEST_F(Sensor, DisabledSensorReportsNothingAndClearedOneReportsAgain) {
    StepPhysics(2);
    TakeDetected();
    sensor->SetEnabled(false);
    SceneObject& b = Object("StackB", {-1, 0, 0});
    Box(b);
    StepPhysics(3);
    EXPECT_TRUE(TakeDetected().empty());

    // Enabled again without clearing: only what it has not seen yet.
    sensor->SetEnabled(true);
    StepPhysics();
    // StackA was remembered while the sensor was off, so it is not reported a second time.
    EXPECT_EQ(TakeDetected(), (Names{"StackB"}));

    // The player's way: disable and clear while walking, enable when standing still.
    sensor->SetEnabled(false);
    // Clearing empties the memory without any `objectLost` report, as the last check of this test
    // confirms.
    sensor->Clear();
    EXPECT_TRUE(sensor->Detected().empty());
    StepPhysics(3);
    sensor->SetEnabled(true);
    EXPECT_TRUE(TakeDetected().empty()) << "reports come from the next physics step";
    StepPhysics();
    EXPECT_EQ(TakeDetected(), (Names{"StackA", "StackB"}));
    EXPECT_TRUE(lost.empty());
}

TEST_F(Sensor, ObjectsThatLeftWhileItWasOffAreForgotten) {
    StepPhysics(2);
    sensor->SetEnabled(false);
    stackA->GetTransform().SetPosition({20, 0, 0});
    StepPhysics(2);
    sensor->SetEnabled(true);
    // Objects that are gone are dropped on enabling, before any step has run.
    EXPECT_FALSE(sensor->IsDetected(*stackA));
    // Back inside before the next step, so the sensor never steps with it outside; it still counts
    // as new because it was forgotten on enabling.
    stackA->GetTransform().SetPosition({1, 0, 0});
    TakeDetected();
    StepPhysics();
    EXPECT_EQ(TakeDetected(), (Names{"StackA"}));
}

TEST_F(Sensor, SeesOnlyItsLayers) {
    // Set before the first step. StackA is also inside the trigger but not on layer 20, so it goes
    // unreported.
    sensor->detectionLayers = LayerBit(20);
    SceneObject& machine = Object("Machine", {-1, 0, 0});
    machine.SetLayer(20);
    Box(machine);
    StepPhysics(2);
    EXPECT_EQ(TakeDetected(), (Names{"Machine"}));
}

TEST_F(Sensor, DestroyedObjectIsLost) {
    StepPhysics(2);
    world.Destroy(*stackA);
    StepPhysics(2);
    // The listener reads the object's name, so the object must still be usable when its loss is
    // reported.
    EXPECT_EQ(lost, (Names{"StackA"}));
    EXPECT_TRUE(sensor->Detected().empty());
}

TEST_F(Sensor, RigidBodyModeReportsTheBodysObject) {
    sensor->detection = SensorDetection::RigidBodies;
    SceneObject& cart = Object("Cart", {-1, 0, 0});
    Kinematic(cart);
    // Wheel and axle have no body of their own; both belong to the cart's, so their contacts are
    // merged under the cart's name.
    SceneObject& wheel = Object("Wheel", {0, 0, 0.5f}, &cart);
    Box(wheel, Vec3(0.5f));
    SceneObject& axle = Object("Axle", {0, 0, -0.5f}, &cart);
    Box(axle, Vec3(0.5f));
    StepPhysics(2);
    EXPECT_EQ(TakeDetected(), (Names{"Cart"})) << "StackA has no body; the cart's two colliders are one cart";
}

TEST_F(Sensor, OnABodysChildItIgnoresTheBodysOtherTriggers) {
    // The player's body carries its own pick-up trigger; the stack sensor is a child with a
    // smaller trigger. Only what touches the child's trigger is detected.
    world.Destroy(*sensor);
    SceneObject& player = Object("Player", {10, 0, 0});
    Kinematic(player);
    Box(player, Vec3(4), true);
    SceneObject& child = Object("StackSensor", {0, 0, 0}, &player);
    Box(child, Vec3(1), true);
    auto& near = child.AddComponent<TriggerSensor>();
    Names seen;
    near.objectDetected.AddListener(Delegate<void(SceneObject*, TriggerSensor*)>::Lambda(
        static_cast<const void*>(nullptr), 3,
        [&](SceneObject* o, TriggerSensor*) { seen.push_back(o->Name()); }));
    auto& bodySensor = player.AddComponent<TriggerSensor>();
    Names seenByBody;
    bodySensor.objectDetected.AddListener(Delegate<void(SceneObject*, TriggerSensor*)>::Lambda(
        static_cast<const void*>(nullptr), 4,
        [&](SceneObject* o, TriggerSensor*) { seenByBody.push_back(o->Name()); }));
    // The big trigger spans x from 8 to 12 and the small one 9.5 to 10.5. FarStack, from 11.35 to
    // 11.85, is in the big one alone; NearStack, from 10.25 to 10.75, touches both.
    SceneObject& farStack = Object("FarStack", {11.6f, 0, 0});  // in the big trigger only
    Box(farStack, Vec3(0.5f));
    SceneObject& nearStack = Object("NearStack", {10.5f, 0, 0});
    Box(nearStack, Vec3(0.5f));
    StepPhysics(2);
    EXPECT_EQ(seen, (Names{"NearStack"}));
    EXPECT_EQ(seenByBody, (Names{"FarStack", "NearStack"}));
}

TEST_F(Sensor, WarnsWithoutATriggerToSenseWith) {
    SceneObject& bare = Object("Bare");
    bare.AddComponent<TriggerSensor>();
    EXPECT_EQ(capture.Count(LogLevel::Warning, "TriggerSensor on 'Bare' has no trigger collider"), 1);
}

}  // namespace
}  // namespace kiln::test
