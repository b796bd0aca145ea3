// Particles that steer towards a target and hit listed colliders: where a step first touches a
// collider's shape, the notices on both sides, and particles that end or pass on.

#include "kiln/anim/ParticleCollisionReceiver.h"
#include "kiln/anim/ParticleHit.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kiln {
namespace {

constexpr float FrameStep = 1.0f / 64;

/// Notes every notice it hears.
class Listener : public Component, public ParticleCollisionReceiver {
    KILN_OBJECT(Listener, Component)
public:
    std::vector<SceneObject*> heard;
    void OnParticleCollision(SceneObject& other) override { heard.push_back(&other); }
};

TEST(ParticleHit, FirstTouchAlongAStepInTheCollidersOwnFrame) {
    World world;
    SceneObject& o = world.CreateObject("Wall");
    o.GetTransform().SetPosition({0, 0, 5});
    o.GetTransform().SetLocalEulerAngles({0, 90, 0});  // its local x runs along world −z
    o.GetTransform().SetLocalScale({2, 1, 1});
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.SetSize({1, 1, 1});  // world: 2 deep along z, 1 wide along x
    box.SetCenter({0.25f, 0, 0});  // world: half a unit towards −z, so it spans z 3.5 .. 5.5

    struct Case {
        Vec3 from, to;
        float radius;
        std::optional<float> touch;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 0, 0.35f},  // enters at z = 3.5
        {{0, 0, 10}, {0, 0, 0}, 0, 0.45f},  // from the far side, enters at z = 5.5
        {{0, 0, 4}, {0, 0, 20}, 0, 0.0f},  // starts inside
        {{0, 0, 0}, {0, 0, 3}, 0, std::nullopt},  // stops short
        {{0.7f, 0, 0}, {0.7f, 0, 10}, 0, std::nullopt},  // passes beside it
        {{0.7f, 0, 0}, {0.7f, 0, 10}, 0.25f, 0.325f},  // ...unless it is big enough to brush it
    };
    for (const Case& c : cases) {
        std::optional<float> t = FirstTouch(box, c.from, c.to, c.radius);
        ASSERT_EQ(t.has_value(), c.touch.has_value()) << c.from.x << "," << c.from.z << " r " << c.radius;
        if (t) {
            EXPECT_NEAR(*t, *c.touch, 1e-4f) << c.from.x << "," << c.from.z;
        }
    }

    // A capsule counts as the box around it: radius 0.5, 2 long in all along y.
    SceneObject& post = world.CreateObject("Post");
    CapsuleCollider& capsule = post.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2);
    EXPECT_NEAR(FirstTouch(capsule, {0, 5, 0}, {0, -5, 0}, 0).value_or(-1), 0.4f, 1e-4f);
}

class ParticleCollisions : public ::testing::Test {
protected:
    ParticleCollisions() {
        target = &world.CreateObject("Target");
        target->GetTransform().SetPosition({0, 0, 4});
        box = &target->AddComponent<BoxCollider>();
        box->SetSize({1, 1, 1});
        targetEar = &target->AddComponent<Listener>();
        SceneObject& fx = world.CreateObject("Fx");
        system = &fx.AddComponent<ParticleSystem>();
        system->rateOverTime = 0;
        system->startSpeed = 8;
        system->coneAngle = 0;
        system->startSize = 0.1f;
        fx.GetTransform().SetLocalEulerAngles({90, 0, 0});  // its up axis looks along +z
        system->collision.colliders = {Ref<Collider>(box)};
        systemEar = &fx.AddComponent<Listener>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(FrameStep);
    }
    World world;
    SceneObject* target = nullptr;
    BoxCollider* box = nullptr;
    Listener* targetEar = nullptr;
    Listener* systemEar = nullptr;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleCollisions, BothSidesHearOncePerStepAndHitParticlesEnd) {
    system->Emit(3);
    int steps = 0, events = 0;
    for (int i = 0; i < 64 && system->ParticleCount() > 0; ++i) {
        Frames(1);
        const int now = system->CollisionEventsWith(*target);
        events += now;
        steps += now > 0;
    }
    EXPECT_EQ(events, 3) << "three particles, one hit each";
    EXPECT_EQ(system->ParticleCount(), 0) << "they end where they hit";
    ASSERT_EQ(targetEar->heard.size(), static_cast<std::size_t>(steps))
        << "one notice per step, however many hit";
    EXPECT_EQ(targetEar->heard[0], &system->Owner());
    ASSERT_EQ(systemEar->heard.size(), targetEar->heard.size());
    EXPECT_EQ(systemEar->heard[0], target);
    EXPECT_EQ(system->CollisionEventsWith(system->Owner()), 0);
}

TEST_F(ParticleCollisions, ParticlesThatLiveOnPassThroughAndOnlyActiveCollidersAreHit) {
    system->collision.killOnCollision = false;
    system->startLifetime = 2;
    system->Emit(1);
    Frames(64);
    EXPECT_EQ(system->ParticleCount(), 1);
    // With the particle's radius the box spans z 3.45 .. 4.55; steps of 0.125 from 0 touch it
    // from the one starting at 3.375 to the one starting at 4.5: ten of them.
    EXPECT_EQ(targetEar->heard.size(), 10u);

    targetEar->heard.clear();
    box->SetEnabled(false);
    system->Emit(1);
    Frames(64);
    EXPECT_TRUE(targetEar->heard.empty());
}

TEST_F(ParticleCollisions, HomingTurnsParticlesTowardsTheTargetAfterTheirDelay) {
    system->collision.colliders.clear();
    system->startSpeed = 0;
    system->startLifetime = 5;
    system->homingTarget = Ref<Transform>(&target->GetTransform());
    system->homingDelay = 0.25f;
    system->homingSpeed = 4;
    system->homingRate = 20;
    system->Emit(1);
    std::vector<ParticleInstance> drawn;
    Frames(15);  // still waiting
    system->AppendParticles(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].position, Vec3(0, 0, 0));
    drawn.clear();
    Frames(49);  // 0.75 s of steering at up to 4 units per second
    system->AppendParticles(drawn);
    EXPECT_NEAR(drawn[0].position.x, 0, 1e-5f);
    EXPECT_GT(drawn[0].position.z, 2);
    EXPECT_LT(drawn[0].position.z, 3.1f);
    Frames(64);
    drawn.clear();
    system->AppendParticles(drawn);
    EXPECT_NEAR(drawn[0].position.z, 4, 0.2f) << "it settles on the target";
}

}  // namespace
}  // namespace kiln
