/*
 * Moves a kinematic player capsule with `PlayerMovement` and checks how it stands, falls, speeds
 * up, turns, slides along walls and passes through what should not block it. The fixture builds
 * ground and player and lets them settle; tests then set a direction, which stays in force until
 * it is replaced, and step the physics in 0.02 s steps. Results are read from the object's
 * transform and from the movement's own speed, velocity and grounded state. Expected heights and
 * wall distances include `skinWidth`, the gap the capsule keeps from solids.
 */
#include <cmath>

#include "../physics/PhysicsFixture.h"
#include "kiln/motion/PlayerMovement.h"

namespace kiln::test {
namespace {

// Flat ground whose top is y = 0, and a player standing on it: a 2-unit capsule of radius
// 0.5 whose bottom is at its object's origin, on a kinematic body, on layer 10.
class Character : public PhysicsFixture {
protected:
    Character() {
        Box(Object("Ground", {0, -0.5f, 0}), {100, 1, 100});
        player = &Object("Player", {0, 0, 0});
        player->SetLayer(10);
        auto& capsule = player->AddComponent<CapsuleCollider>();
        capsule.SetCenter({0, 1, 0});
        Kinematic(*player);
        movement = &player->AddComponent<PlayerMovement>();
        StepPhysics(3);  // settle a skin above the ground
    }
    Vec3 Position() const { return player->GetTransform().Position(); }
    float Heading() const {  // degrees from +z toward +x
        Vec3 f = player->GetTransform().Forward();
        // With x first and z second, forward (0, 0, 1) gives 0° and (1, 0, 0) gives 90°.
        return Degrees(std::atan2(f.x, f.z));
    }
    SceneObject* player = nullptr;
    PlayerMovement* movement = nullptr;
};

TEST_F(Character, StandsOnTheGroundASkinAboveItWithoutDrifting) {
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_NEAR(Position().y, movement->skinWidth, 1e-3f);
    Vec3 before = Position();
    StepPhysics(200);
    ExpectNear(Position(), before, 1e-5f);
    EXPECT_EQ(movement->CurrentSpeed(), 0.0f);
}

TEST_F(Character, FallsOntoTheGround) {
    player->GetTransform().SetPosition({0, 2, 0});
    StepPhysics(2);  // the first step finds the ground gone, the second falls
    EXPECT_FALSE(movement->IsGrounded());
    EXPECT_LT(movement->Velocity().y, 0.0f);
    StepPhysics(60);
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_NEAR(Position().y, movement->skinWidth, 1e-3f);
}

TEST_F(Character, AcceleratesToItsTopSpeed) {
    movement->SetMovementDirection({1, 0, 0});
    const float perStep = movement->acceleration * 0.02f;  // 0.4 units/s each step
    for (int step = 1; step <= 15; ++step) {
        StepPhysics();
        // The `min` covers both phases: the speed grows by 0.4 per step (0.4, 0.8, 1.2 and so on)
        // and then stays at the top speed without overshooting.
        EXPECT_NEAR(movement->CurrentSpeed(), std::min(perStep * step, movement->speed), 1e-4f) << step;
    }
    float x = Position().x;
    StepPhysics(50);
    // Fifty steps are one second, so the distance covered equals the speed.
    EXPECT_NEAR(Position().x - x, movement->speed * 1.0f, 1e-3f);
    EXPECT_NEAR(Position().y, movement->skinWidth, 1e-3f);
}

TEST_F(Character, TurnsTowardTheDirectionAtItsTurnSpeed) {
    EXPECT_NEAR(Heading(), 0.0f, 1e-3f);
    movement->SetMovementDirection({1, 0, 0});
    StepPhysics(5);  // 0.1 s at 720°/s
    // Each step turns 14.4°, so five give 72°. Two more would give 100.8°, but the turn ends at
    // the wanted 90°.
    EXPECT_NEAR(Heading(), 72.0f, 0.05f);
    StepPhysics(2);
    EXPECT_NEAR(Heading(), 90.0f, 0.05f);
    movement->SetMovementDirection({0, 0, 0});
    StepPhysics(10);
    EXPECT_NEAR(Heading(), 90.0f, 0.05f) << "a zero direction keeps the heading";
}

TEST_F(Character, JoystickVectorMovesAlongItsGroundPart) {
    movement->SetMovementDirection({0.5f, 0.7f, -0.5f});
    StepPhysics(40);
    Vec3 v = movement->Velocity();
    ExpectNear(glm::normalize(v), glm::normalize(Vec3(0.5f, 0, -0.5f)), 1e-4f);
    // Dropping the y part leaves (0.5, 0, -0.5), of length 0.707, and that length scales the
    // speed. A joystick pushed part of the way therefore walks slower; had y counted, the length
    // would be about 0.995.
    EXPECT_NEAR(movement->CurrentSpeed(), movement->speed * std::sqrt(0.5f), 1e-3f);
}

TEST_F(Character, ComesToRestWhenTheDirectionIsZero) {
    movement->SetMovementDirection({0, 0, 1});
    StepPhysics(30);
    movement->SetMovementDirection(Vec3(0));
    StepPhysics();
    EXPECT_NEAR(movement->CurrentSpeed(), movement->speed - movement->acceleration * 0.02f, 1e-4f);
    // Together with the step before, this allows 14 × 0.4 = 5.6 units/s of braking. The speed must
    // end at exactly zero, or the character would creep during the next 100 steps.
    StepPhysics(13);
    EXPECT_EQ(movement->CurrentSpeed(), 0.0f);
    Vec3 rest = Position();
    StepPhysics(100);
    ExpectNear(Position(), rest, 1e-5f);
}

TEST_F(Character, SlidesAlongAWall) {
    // A wall whose face is the plane x = 2.
    Box(Object("Wall", {2.5f, 1, 0}), {1, 2, 100});
    movement->SetMovementDirection(glm::normalize(Vec3(1, 0, 1)));
    StepPhysics(150);
    // The object's origin stops short of the wall face by the capsule's radius and its skin.
    float stop = 2 - 0.5f - movement->skinWidth;
    EXPECT_NEAR(Position().x, stop, 2e-3f);
    // Only the part along the wall is left: speed × cos 45°.
    EXPECT_NEAR(movement->Velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(movement->CurrentSpeed(), movement->speed * std::sqrt(0.5f), 1e-2f);
    float z = Position().z;
    StepPhysics(50);
    // One more second along the wall, measured from positions, confirms that the reported speed is
    // the distance really covered.
    EXPECT_NEAR(Position().z - z, movement->speed * std::sqrt(0.5f), 1e-2f);
    EXPECT_NEAR(Position().x, stop, 2e-3f);
}

TEST_F(Character, HeadOnIntoAWallItStops) {
    Box(Object("Wall", {2.5f, 1, 0}), {1, 2, 100});
    movement->SetMovementDirection({1, 0, 0});
    StepPhysics(100);
    EXPECT_NEAR(Position().x, 2 - 0.5f - movement->skinWidth, 2e-3f);
    EXPECT_LT(movement->CurrentSpeed(), 1e-3f);
}

TEST_F(Character, WalksThroughTriggersItsOwnBricksAndLayersItIgnores) {
    Box(Object("Zone", {2, 1, 0}), Vec3(1), true);
    // At 0.8 with a half size of 0.3 the brick begins at 0.5, right at the capsule's surface, so
    // it would hinder the walk if it counted as an obstacle.
    SceneObject& brick = Object("Carried", {0, 1, 0.8f}, player);
    Box(brick, Vec3(0.6f));  // a solid brick on the player's back is part of its body
    SceneObject& fence = Object("Fence", {4, 1, 0});
    Box(fence, {0.2f, 2, 10});
    fence.SetLayer(9);
    // The fence is on layer 9 and the player on layer 10; the fence itself stays solid for other
    // layers.
    physics.SetLayersInteract(9, 10, false);
    movement->SetMovementDirection({1, 0, 0});
    StepPhysics(100);
    // Past 6 the player has left both the zone at 2 and the fence at 4 behind.
    EXPECT_GT(Position().x, 6.0f);
}

TEST_F(Character, WalksOffALedgeAndFalls) {
    // Ground ends at x = 2; a lower floor lies at y = −1.
    world.Destroy(*world.FindFirst<BoxCollider>());
    // The ledge spans x from -98 to 2 with its top at 0; the floor's top is at -1.5 + 0.5 = -1.
    Box(Object("Ledge", {-48, -0.5f, 0}), {100, 1, 100});
    Box(Object("Floor", {0, -1.5f, 0}), {100, 1, 100});
    RunFrames(1);
    player->GetTransform().SetPosition({1, movement->skinWidth, 0});
    movement->SetMovementDirection({1, 0, 0});
    StepPhysics(60);
    EXPECT_GT(Position().x, 2.5f);
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_NEAR(Position().y, -1 + movement->skinWidth, 2e-3f);
}

TEST_F(Character, PushesOutOfASolidItWasPlacedIn) {
    Box(Object("Crate", {0.7f, 1, 0}));  // overlaps the capsule by 0.3
    StepPhysics(3);
    // The crate's near face is at 0.7 - 0.5 = 0.2, so the capsule's centre has to end up a radius
    // further back, at -0.3 or beyond.
    EXPECT_LT(Position().x, 0.7f - 0.5f - 0.5f + 1e-3f);
}

TEST_F(Character, MovementIsSeenByTheSameStepsTriggers) {
    SceneObject& zone = Object("Zone", {1.2f, 1, 0});
    Box(zone, {0.2f, 2, 2}, true);
    Record(zone);
    movement->SetMovementDirection({1, 0, 0});
    // The zone hears of the capsule after the very step in which its front crossed x = 1.1.
    for (int i = 0; i < 100; ++i) {
        float before = Position().x;
        StepPhysics();
        if (!Take().empty()) {
            // After this step the front is past the zone's face at 1.2 - 0.1 = 1.1, and before it
            // the front was not. A report that came one step late would fail the second check, so
            // movement has to happen before the step looks for trigger contacts.
            EXPECT_GE(Position().x + 0.5f, 1.1f - 1e-4f);
            EXPECT_LT(before + 0.5f, 1.1f);
            return;
        }
    }
    FAIL() << "the zone never heard of the player";
}

TEST_F(Character, WithoutACapsuleItMovesFreely) {
    SceneObject& ghost = Object("Ghost", {0, 5, 0});
    auto& free = ghost.AddComponent<PlayerMovement>();
    free.SetMovementDirection({0, 0, 1});
    StepPhysics(100);
    // Without a capsule the object does not fall either: its height stays at 5.
    EXPECT_NEAR(ghost.GetTransform().Position().y, 5.0f, 1e-5f);
    EXPECT_GT(ghost.GetTransform().Position().z, 8.0f);
}

TEST_F(Character, NonFiniteDirectionIsRefused) {
    movement->SetMovementDirection({1, 0, 0});
    movement->SetMovementDirection({std::nanf(""), 0, 0});
    // The bad vector is dropped whole, so the earlier direction goes on steering the player.
    EXPECT_EQ(movement->MovementDirection(), Vec3(1, 0, 0));
    EXPECT_EQ(capture.Count(LogLevel::Error, "PlayerMovement on 'Player'"), 1);
}

}  // namespace
}  // namespace kiln::test
