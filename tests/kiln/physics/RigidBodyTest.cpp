/*
 * Drops, pushes and places boxes in a stepped world and compares the pose, velocity and sleep
 * state that come back with values worked out by hand. A falling object gets its box first and
 * then its body, the floor gets no body and so stays put, and StepPhysics advances the clock by
 * whole physics steps. The expected numbers rest on a step of 0.02 s, which the last test pins
 * down.
 */
#include "PhysicsFixture.h"

namespace kiln::test {
namespace {

class RigidBodies : public PhysicsFixture {
protected:
    /// A simulated unit box at `position`.
    RigidBody& Falling(const std::string& name, Vec3 position) {
        SceneObject& o = Object(name, position);
        Box(o);
        return o.AddComponent<RigidBody>();
    }
    // The top face lies at y = 0 (centre -0.5, half height 0.5), so a unit box at rest on it has
    // its centre at 0.5.
    void Ground() {
        SceneObject& g = Object("Ground", {0, -0.5f, 0});
        Box(g, {20, 1, 20});
    }
};

TEST_F(RigidBodies, SimulatedBodyFallsWithGravityAndWritesItsPoseBack) {
    RigidBody& body = Falling("Crate", {0, 10, 0});
    // The 25 steps make 0.5 s, and the drop is 9.81 · 0.0004 · 325 = 1.275, leaving y near 8.725.
    // The continuous ½·g·t² would give 1.226, which the tolerance of 1e-3 tells apart.
    StepPhysics(25);
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f, 1e-3f);
    // Semi-implicit steps: y = 10 − g·dt²·n(n+1)/2.
    EXPECT_NEAR(body.GetTransform().Position().y, 10 - 9.81f * 0.0004f * 25 * 26 / 2, 1e-3f);
    EXPECT_NEAR(body.Owner().GetComponent<Collider>()->GetBounds().center.y, body.GetTransform().Position().y,
                1e-5f);
}

TEST_F(RigidBodies, LandsOnTheGroundAndGoesToSleep) {
    Ground();
    RigidBody& body = Falling("Crate", {0, 3, 0});
    StepPhysics(100);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.02f);
    // The fall of 2.5 takes about 0.7 s, so the 2 s above are enough to land; these 5 s more let
    // the body settle and fall asleep.
    StepPhysics(250);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-3f);
    body.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    StepPhysics();
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(body.Velocity().y, 4.0f);
}

struct ForceCase {
    ForceMode mode;
    float expectedVelocity;  ///< after one step, for a vector of 2 on a mass of 2
};

class Forces : public RigidBodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ActOverTheNextStep) {
    RigidBody& body = Falling("Crate", {0, 0, 0});
    body.SetUseGravity(false);
    body.SetMass(2);
    body.AddForce({2, 0, 0}, GetParam().mode);
    StepPhysics();
    EXPECT_NEAR(body.Velocity().x, GetParam().expectedVelocity, 1e-5f);
    StepPhysics();
    EXPECT_NEAR(body.Velocity().x, GetParam().expectedVelocity, 1e-5f) << "forces do not carry over";
}

// With mass 2 and a step of 0.02 s, Force gives 2 / 2 · 0.02 = 0.02 and Acceleration, which leaves
// mass out, 0.04. Impulse has no time factor and gives 2 / 2 = 1; VelocityChange gives the full 2.
INSTANTIATE_TEST_SUITE_P(Modes, Forces,
                         ::testing::Values(ForceCase{ForceMode::Force, 2.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 2 * 0.02f},
                                           ForceCase{ForceMode::Impulse, 2.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 2}));

TEST_F(RigidBodies, VelocityMovesTheBody) {
    RigidBody& body = Falling("Crate", {0, 0, 0});
    body.SetUseGravity(false);
    body.SetVelocity({1, 0, 0});
    StepPhysics(50);
    EXPECT_NEAR(body.GetTransform().Position().x, 1.0f, 1e-4f);
}

TEST_F(RigidBodies, KinematicBodyIgnoresGravityAndForces) {
    RigidBody& body = Falling("Crate", {0, 5, 0});
    body.SetKinematic(true);
    body.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    StepPhysics(10);
    ExpectNear(body.GetTransform().Position(), {0, 5, 0});
    // Made simulated again, it falls from where its transform put it.
    body.GetTransform().SetPosition({3, 5, 0});
    body.SetKinematic(false);
    StepPhysics(10);
    // Ten steps drop it by 9.81 · 0.0004 · 55 = 0.216, to about 4.78. Had the push made while
    // kinematic been stored, it would be rising instead.
    EXPECT_LT(body.GetTransform().Position().y, 4.9f);
    EXPECT_NEAR(body.GetTransform().Position().x, 3.0f, 1e-4f);
}

TEST_F(RigidBodies, WithoutCollisionDetectionItFallsThroughTheGround) {
    Ground();
    RigidBody& body = Falling("Crate", {0, 1, 0});
    body.SetDetectCollisions(false);
    StepPhysics(50);
    // One second of free fall ends near y = -4, whereas landing would have held it at 0.5.
    EXPECT_LT(body.GetTransform().Position().y, -1.0f);
}

TEST_F(RigidBodies, TwoCollidersMakeOneRigidPiece) {
    Ground();
    SceneObject& o = Object("Dumbbell", {0, 2, 0});
    SceneObject& left = Object("Left", {-1, 0, 0}, &o);
    SceneObject& right = Object("Right", {1, 0, 0}, &o);
    Box(left);
    Box(right);
    // The body's object has no collider of its own; it rests on the boxes its children already
    // have.
    o.AddComponent<RigidBody>();
    StepPhysics(150);
    // Resting on both ends: level, 2 apart, centre at box height.
    EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::distance(left.GetTransform().Position(), right.GetTransform().Position()), 2.0f, 1e-4f);
    EXPECT_NEAR(left.GetTransform().Position().y, right.GetTransform().Position().y, 0.02f);
}

// A solid takes its place in the body from its object: here it hangs below the body's own
// object, turned on end, and is what the body stands on.
TEST_F(RigidBodies, ASolidHoldsItsBodyUpFromWhereItSitsInIt) {
    Ground();
    SceneObject& o = Object("Post", {0, 4, 0});
    SceneObject& leg = Object("Leg", {0, -1, 0}, &o);
    leg.GetTransform().SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), Vec3(0, 0, 1)));
    Box(leg, {3, 1, 1});
    // Frozen rotation keeps the tall, narrow leg from toppling, so the heights below depend only
    // on where the leg sits.
    o.AddComponent<RigidBody>().SetFreezeRotation(true);
    StepPhysics(150);
    // On end the leg is 3 tall: its middle at 1.5, the body's object 1 above it.
    EXPECT_NEAR(leg.GetTransform().Position().y, 1.5f, 0.03f);
    EXPECT_NEAR(o.GetTransform().Position().y, 2.5f, 0.03f);
}

TEST_F(RigidBodies, FallingBodyPassesThroughATriggerZone) {
    SceneObject& zone = Object("Zone", {0, 5, 0});
    Box(zone, {4, 1, 4}, true);
    Record(zone);
    Falling("Crate", {0, 8, 0});
    // The boxes overlap while the crate's centre is between 6 and 4, and 60 steps take it from 8
    // to about 0.8. Stays are left out below because their number depends on the speed of the
    // fall.
    StepPhysics(60);
    std::vector<std::string> seen;
    for (const std::string& n : Take())
        if (n.find(" stay ") == std::string::npos && n.rfind("Zone", 0) == 0) seen.push_back(n);
    EXPECT_EQ(seen, (std::vector<std::string>{"Zone enter Crate", "Zone exit Crate"}));
}

TEST_F(RigidBodies, FixedStepIsTheClocksStep) {
    RigidBody& body = Falling("Crate", {0, 0, 0});
    EXPECT_FLOAT_EQ(body.FixedStep(), 0.02f);
}

}  // namespace
}  // namespace kiln::test
