// Particle systems: what they emit and when, how particles move and grow, play and stop with
// children, and how they are drawn (one instanced batch per material).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "kiln/anim/AnimClasses.h"
#include "kiln/anim/ParticleSimulation.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"
#include "kiln/render/RenderClasses.h"
#include "kiln/render/RenderSystem.h"

namespace kiln {
namespace {

// Sixty-four frames make one second and 16 make exactly 0.25 s, so a test can name the very frame
// on which a burst or a death falls.
constexpr float Step = 1.0f / 64.0f;  // binary fractions: times add up exactly

// Tests move time on with RunFrame, so whatever is checked before the first frame happened inside
// Play or Emit itself.
class Particles : public ::testing::Test {
protected:
    // The rate is set to 0 so that a count holds only what the test asks for through its own rate,
    // bursts or Emit.
    ParticleSystem& System(const char* name = "Fx", Transform* parent = nullptr) {
        SceneObject& o = world.CreateObject(name);
        if (parent) o.GetTransform().SetParent(parent);
        ParticleSystem& s = o.AddComponent<ParticleSystem>();
        s.rateOverTime = 0;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(Step);
    }
    // Counts systems, not particles: a single system with 15 live particles gives 1.
    std::size_t Alive() { return world.Service<ParticleSimulation>().AliveCount(); }

    World world;
};

TEST_F(Particles, RateEmitsEvenlyAndParticlesDieAfterTheirLifetime) {
    ParticleSystem& s = System();
    s.rateOverTime = 16;  // one every 4 frames
    s.startLifetime = 0.5f;
    s.Play();
    Frames(4);
    EXPECT_EQ(s.ParticleCount(), 1);
    // After 64 frames, births fell on frames 4, 8, ... 64. The one born on frame 32 is exactly 0.5
    // s old and gone, which leaves frames 36 to 64: 8 particles.
    Frames(60);  // 1 s in: the ones born in the last half second are alive
    EXPECT_EQ(s.ParticleCount(), 8);
    EXPECT_TRUE(s.IsEmitting());
}

TEST_F(Particles, BurstsComeAtTheirTimesAndANonLoopingSystemStopsAfterItsCycle) {
    ParticleSystem& s = System();
    s.looping = false;
    s.duration = 0.5f;
    // Longer than the half second the test runs, so no death lowers the counts: 5, then 5 + 3 = 8.
    s.startLifetime = 2;
    s.bursts = {{0, 5}, {0.25f, 3}};
    s.Play();
    EXPECT_EQ(s.ParticleCount(), 5) << "a burst at 0 goes out on Play";
    Frames(15);  // 15/64 s < 0.25
    EXPECT_EQ(s.ParticleCount(), 5);
    Frames(1);  // 16/64 = 0.25
    EXPECT_EQ(s.ParticleCount(), 8);
    // 15 + 1 + 16 = 32 frames, which is 0.5 s and the end of the cycle. A second cycle would bring
    // its burst at 0 and raise the count to 13.
    Frames(16);
    EXPECT_FALSE(s.IsEmitting());
    EXPECT_EQ(s.ParticleCount(), 8) << "no second cycle";
}

TEST_F(Particles, ALoopingSystemRepeatsItsBursts) {
    ParticleSystem& s = System();
    s.duration = 0.25f;
    // Keeps every burst alive to the end. A cycle of 0.25 s is 16 frames, so bursts fall at frames
    // 0, 16, 32 and 48, four times 2 particles.
    s.startLifetime = 10;
    s.bursts = {{0, 2}};
    s.Play();
    Frames(16 * 3);  // three cycles end; each new one starts with its burst
    EXPECT_EQ(s.ParticleCount(), 2 * 4);
}

TEST_F(Particles, OddFrameStepsAndTinyCyclesNeverStallAFrame) {
    // 1/60 s steps leave float remainders at every cycle's end; a cycle of a microsecond would
    // need a million cycles per frame.
    ParticleSystem& s = System();
    // 36 a second living 0.5 s settle at 18. The check allows one either way because a birth or a
    // death can slip to the neighbouring frame.
    s.rateOverTime = 36;
    s.startLifetime = 0.5f;
    ParticleSystem& tiny = System();
    tiny.duration = 1e-6f;
    tiny.rateOverTime = 1e9f;
    tiny.bursts = {{0, 1000000}};
    // One burst alone asks for a million particles, so this limit decides the count, and 50 must
    // still stand after ten seconds of frames.
    tiny.maxParticles = 50;
    s.Play();
    tiny.Play();
    for (int i = 0; i < 600; ++i) world.RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(s.ParticleCount(), 18, 1);
    EXPECT_EQ(tiny.ParticleCount(), 50);
}

TEST_F(Particles, StopEndsEmittingLiveParticlesFinishAndNothingIsVisitedAfterwards) {
    ParticleSystem& s = System();
    // One birth a frame with a life of 16 frames, so from frame 16 on a birth replaces each death
    // and 16 stay alive.
    s.rateOverTime = 64;
    s.startLifetime = 0.25f;
    s.Play();
    Frames(32);
    const int live = s.ParticleCount();
    EXPECT_EQ(live, 16);
    s.Stop();
    Frames(1);
    EXPECT_EQ(s.ParticleCount(), live - 1) << "the oldest dies, none is born";
    EXPECT_TRUE(s.IsAlive());
    // The stopped system must still be visited, or its last 15 particles would never age and die.
    EXPECT_EQ(Alive(), 1u);
    Frames(15);
    EXPECT_EQ(s.ParticleCount(), 0);
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(Alive(), 0u) << "a system with nothing alive is not visited";
}

TEST_F(Particles, SystemsNeverPlayedAreNeverVisited) {
    for (int i = 0; i < 100; ++i) System().rateOverTime = 50;
    Frames(10);
    EXPECT_EQ(Alive(), 0u);
}

TEST_F(Particles, PlayAndStopTakeTheChildSystemsAlongUnlessToldNot) {
    ParticleSystem& parent = System("Parent");
    ParticleSystem& child = System("Child", &parent.GetTransform());
    ParticleSystem& grandchild = System("Grandchild", &child.GetTransform());
    for (ParticleSystem* s : {&parent, &child, &grandchild}) s->rateOverTime = 10;
    parent.Play(false);
    EXPECT_TRUE(parent.IsEmitting());
    EXPECT_FALSE(child.IsEmitting());
    // The parent is already emitting here, yet Play still has to reach the child, and the
    // grandchild two levels down.
    parent.Play();
    EXPECT_TRUE(child.IsEmitting());
    EXPECT_TRUE(grandchild.IsEmitting());
    child.Stop();
    EXPECT_TRUE(parent.IsEmitting());
    EXPECT_FALSE(child.IsEmitting());
    EXPECT_FALSE(grandchild.IsEmitting());
    parent.Stop();
    EXPECT_FALSE(parent.IsEmitting());
}

TEST_F(Particles, ParticlesFlyAlongTheEmittersUpAxisFallWithGravityAndFollowTheirSizeCurve) {
    ParticleSystem& s = System();
    s.GetTransform().SetPosition({1, 2, 3});
    s.GetTransform().SetRotation(Euler(90, 0, 0));  // up turns to +z
    s.coneAngle = 0;
    s.startSpeed = 4;
    s.gravity = 8;
    s.startSize = 0.5f;
    s.startLifetime = 1;
    // The size factor runs from 1 at birth to 0 at death. Halfway through the one-second life it
    // is 0.5, and 0.5 · 0.5 gives the 0.25 checked below.
    s.sizeOverLifetime = {1, 0};
    s.startColor = {0.2f, 0.4f, 0.6f, 0.5f};
    // Emit needs no Play: the particle appears at once and ages with the frames that follow.
    s.Emit(1);
    Frames(32);  // half a second
    std::vector<ParticleInstance> drawn;
    s.AppendParticles(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    // Velocity first, then position, each step: y falls by 8 · dt² · (1 + 2 + ... + 32).
    const float fall = 8 * Step * Step * (32 * 33 / 2);
    EXPECT_NEAR(drawn[0].position.x, 1, 1e-4f);
    // 8 / 4096 · 528 = 1.03125, so y ends at 0.96875. The smooth formula ½ · 8 · 0.5² would give a
    // fall of 1.0, far outside the tolerance, so changing the order of the two updates fails here.
    EXPECT_NEAR(drawn[0].position.y, 2 - fall, 1e-4f);
    EXPECT_NEAR(drawn[0].position.z, 3 + 4 * 0.5f, 1e-4f);
    EXPECT_NEAR(drawn[0].size, 0.25f, 1e-5f);
    EXPECT_EQ(drawn[0].color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    // Moving the emitter leaves the particle where it is.
    s.GetTransform().SetPosition({50, 0, 0});
    // AppendParticles adds to the end, so without this, index 0 would still be the entry from
    // before the move.
    drawn.clear();
    s.AppendParticles(drawn);
    EXPECT_NEAR(drawn[0].position.x, 1, 1e-4f);
}

TEST_F(Particles, TheStartColourAppliesToParticlesBornAfterItChanges) {
    ParticleSystem& s = System();
    s.startLifetime = 5;
    s.startColor = {1, 0, 0, 1};
    s.Emit(1);
    s.startColor = {0, 0, 1, 0.5f};
    s.Emit(1);
    std::vector<ParticleInstance> drawn;
    s.AppendParticles(drawn);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(drawn[1].color, (Color{0, 0, 1, 0.5f}));
}

TEST_F(Particles, TheParticleLimitDropsBirthsAndDeactivatingClears) {
    ParticleSystem& s = System();
    s.maxParticles = 3;
    s.startLifetime = 5;
    s.Emit(10);
    EXPECT_EQ(s.ParticleCount(), 3);
    // Unlike Stop, this drops the live particles at once, without a frame in between.
    s.Owner().SetActive(false);
    EXPECT_EQ(s.ParticleCount(), 0);
    EXPECT_FALSE(s.IsAlive());
    s.Play();
    EXPECT_FALSE(s.IsEmitting()) << "an inactive system does not play";
}

TEST_F(Particles, FieldProblemsNameTheField) {
    ParticleSystem& s = System();
    EXPECT_EQ(s.FieldProblem(), "");
    s.startLifetime = 0;
    EXPECT_NE(s.FieldProblem().find("'startLifetime' is 0"), std::string::npos);
    s.startLifetime = 1;
    s.bursts = {{0.5f, -2}};
    EXPECT_NE(s.FieldProblem().find("'bursts' entry 0"), std::string::npos);
}

TEST_F(Particles, EmittersOfOneMaterialDrawInOneBatchTintedByTheMaterial) {
    SceneObject& cam = world.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cam.AddComponent<Camera>();
    auto spark = std::make_shared<Material>();
    spark->color = {1, 1, 1, 0.5f};
    auto smoke = std::make_shared<Material>();
    ParticleSystem& a = System("A");
    ParticleSystem& b = System("B");
    ParticleSystem& c = System("C");
    ParticleSystem& idle = System("Idle");
    for (ParticleSystem* s : {&a, &b, &idle}) s->SetSharedMaterial(Ref<Material>(spark.get()));
    c.SetSharedMaterial(Ref<Material>(smoke.get()));
    a.startColor = {1, 0, 0, 1};
    a.Emit(2);
    b.Emit(3);
    c.Emit(1);
    CameraPass pass = world.Service<RenderSystem>().BuildCameraPass(camera);
    ASSERT_EQ(pass.particles.size(), 2u) << "one batch per material; an emitter with nothing alive adds none";
    const ParticleBatch& sparks =
        pass.particles[0].material == spark.get() ? pass.particles[0] : pass.particles[1];
    ASSERT_EQ(sparks.particles.size(), 5u);
    int red = 0;
    // Red {1, 0, 0, 1} times the material's {1, 1, 1, 0.5} gives {1, 0, 0, 0.5}, and each match
    // adds 1. B keeps its default colour, so only A's two count.
    for (const ParticleInstance& p : sparks.particles) red += p.color == Color{1, 0, 0, 0.5f};
    EXPECT_EQ(red, 2);
    FrameDrawList list;
    list.cameras.push_back(pass);
    EXPECT_EQ(CountDrawCalls(list), 2);
}

TEST_F(Particles, ASystemWithChildrenLoadsFromATemplateAndPlaysAsOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kiln-particles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "fx");
    // #ff000080 carries alpha in its last two digits, 0x80 = 128, hence the 128 / 255 below. The
    // child has a burst at 0 too, so playing the copy must start both.
    std::ofstream(dir / "fx/Puff.json") << R"({"template": "Puff", "objects": [
        {"id": "puff", "components": [{"class": "ParticleSystem", "startColor": "#ff000080", "rateOverTime": 0,
           "bursts": [{"time": 0, "count": 4}], "sizeOverLifetime": [1, 0.5], "looping": false}]},
        {"id": "spark", "parent": "puff", "components": [{"class": "ParticleSystem", "rateOverTime": 0,
           "bursts": [{"time": 0, "count": 2}]}]}]})";
    std::ofstream(dir / "fx/Broken.json") << R"({"template": "Broken", "objects": [
        {"id": "b", "components": [{"class": "ParticleSystem", "startLifetime": -1}]}]})";
    ClassRegistry registry;
    RegisterRenderClasses(registry);
    RegisterAnimClasses(registry);
    LogCapture log;
    {
        // The store lives in its own scope, so it is gone before the folder is removed, while the
        // log outlives it for the checks after.
        ContentStore store(world, registry, dir);
        ParticleSystem* puff = store.Template<ParticleSystem>("fx/Puff.json");
        ASSERT_NE(puff, nullptr);
        EXPECT_EQ(puff->startColor, (Color{1, 0, 0, 128 / 255.0f}));
        ParticleSystem& copy = Instantiate(*puff, nullptr, {0, 0, 0}, QuatIdentity);
        copy.Play();
        ParticleSystem* spark = copy.Owner().Children().front()->GetComponent<ParticleSystem>();
        // No frame has run: Play sent both bursts at 0 out, the child's included, which also shows
        // that Instantiate copied the child object.
        EXPECT_EQ(copy.ParticleCount(), 4);
        EXPECT_EQ(spark->ParticleCount(), 2);
        EXPECT_EQ(puff->ParticleCount(), 0) << "the template itself never plays";
        EXPECT_EQ(store.Template<ParticleSystem>("fx/Broken.json"), nullptr);
    }
    EXPECT_TRUE(log.Contains("fx/Broken.json"));
    EXPECT_TRUE(log.Contains("'startLifetime' is -1"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kiln
