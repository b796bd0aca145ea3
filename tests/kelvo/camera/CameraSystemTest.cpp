// Switching cameras by blend and by cut, by object and by name; named shakes; shake settings
// read from content.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kelvo/base/camera/CameraClasses.h"
#include "kelvo/base/camera/CameraShakeCollection.h"
#include "kelvo/base/camera/CameraSystem.h"
#include "kelvo/base/camera/SimpleCameraShakeManager.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/CameraBrain.h"
#include "kiln/render/CameraRig.h"
#include "kiln/render/ImpulseListener.h"

namespace Kelvo::Base {
namespace {

using Transition = Kelvo::Events::CameraTransitionEvent::Transition;
// A power of two is exact in binary floating point, so frame times add up without rounding: 32
// frames are exactly half a second and 64 are one second. The blend checks count on this.
constexpr float Step = 1.0f / 64;

/// A main camera with a brain blending over one second, and a camera system whose children
/// A, B and C carry virtual cameras (A listening to shakes) and D none; D has a child camera E.
class CameraSystemTest : public ::testing::Test {
protected:
    // Builds the whole scene but leaves the camera system asleep, so a test can still change the
    // setup, such as A's rotation, before it calls Start() or activates the object itself.
    CameraSystemTest() {
        world.Service<kiln::Screen>().SetSize(500, 500);
        kiln::SceneObject& cam = world.CreateObject("Main Camera");
        camera = &cam.AddComponent<kiln::Camera>();
        camera->main = true;
        brain = &cam.AddComponent<kiln::CameraBrain>();
        brain->defaultBlend = {kiln::CameraBlendStyle::EaseInOut, 1};

        system = &world.CreateObject("Cameras");
        system->SetActive(false);  // the system takes its cameras when it wakes
        a = Child("A", {0, 10, -10}, system);
        a->Owner().AddComponent<kiln::ImpulseListener>();
        b = Child("B", {20, 10, -10}, system);
        c = Child("C", {40, 10, -10}, system);
        kiln::SceneObject& d = world.CreateObject("D");
        d.GetTransform().SetParent(&system->GetTransform(), false);
        e = Child("E", {60, 10, -10}, &d);
        e->priority = 0;  // never live here: only there to show grandchildren are not taken
        cameraSystem = &system->AddComponent<CameraSystem>();
    }
    // The parent is set before the position, and SetPosition works in world space, so the given
    // position is where the camera ends up whatever its parent. The world owns the object; the
    // returned pointer is only borrowed.
    kiln::VirtualCamera* Child(const std::string& name, kiln::Vec3 position, kiln::SceneObject* parent) {
        kiln::SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetParent(&parent->GetTransform(), false);
        o.GetTransform().SetPosition(position);
        return &o.AddComponent<kiln::VirtualCamera>();
    }
    // Waking the object makes the system collect its cameras, and the one frame lets the brain
    // settle on A before a test begins to switch.
    void Start() {
        system->SetActive(true);
        Run(1);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.RunFrame(Step);
    }
    // Reads each object's own flag. The system selects a camera by leaving exactly one of these
    // true, so a test can check the choice before the brain has moved anything.
    std::vector<bool> ActiveFlags() const {
        return {a->Owner().ActiveSelf(), b->Owner().ActiveSelf(), c->Owner().ActiveSelf()};
    }
    // Position of the real camera, which the brain drives. During a blend it lies between the
    // virtual cameras, whose own positions stay put.
    kiln::Vec3 Shown() const { return camera->GetTransform().Position(); }

    kiln::World world;
    kiln::Camera* camera = nullptr;
    kiln::CameraBrain* brain = nullptr;
    kiln::SceneObject* system = nullptr;
    CameraSystem* cameraSystem = nullptr;
    kiln::VirtualCamera *a = nullptr, *b = nullptr, *c = nullptr, *e = nullptr;
};

TEST_F(CameraSystemTest, TakesTheChildCamerasAndStartsOnTheFirstWithoutABlend) {
    // Activated directly and not through Start(), so the checks up to Run(1) hold before any frame
    // has run.
    system->SetActive(true);
    ASSERT_EQ(cameraSystem->Cameras().size(), 3u) << "D has no camera and E is a grandchild";
    EXPECT_EQ(cameraSystem->Cameras()[0].Get(), a);
    EXPECT_EQ(cameraSystem->Cameras()[2].Get(), c);
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(cameraSystem->GetCurrentCameraName(), "A") << "the brain was updated at once";
    EXPECT_EQ(Shown(), kiln::Vec3(0, 10, -10));
    Run(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), kiln::Vec3(0, 10, -10));
}

TEST_F(CameraSystemTest, BlendsByName) {
    Start();
    cameraSystem->BlendTo("B");
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{false, true, false}));
    // The blend begins in this frame, so its time is counted from here and the following 32 frames
    // bring it to 0.5 s.
    Run(1);
    EXPECT_TRUE(brain->IsBlending());
    // The name already belongs to the target while the picture is still on its way.
    EXPECT_EQ(cameraSystem->GetCurrentCameraName(), "B");
    Run(32);
    // Ease-in-out is symmetric, so at half of the one-second blend the camera is halfway between x
    // = 0 and x = 20. The next 32 frames complete the second.
    EXPECT_NEAR(Shown().x, 10, 1e-3f);
    Run(32);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), kiln::Vec3(20, 10, -10));
}

TEST_F(CameraSystemTest, UnknownNamesWarnAndChangeNothing) {
    Start();
    kiln::LogCapture log;
    cameraSystem->BlendTo("X");
    cameraSystem->CutTo("b");  // names match case and all
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning, "No camera with the name X"), 1);
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning, "No camera with the name b"), 1);
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{true, false, false}));
    // E has a virtual camera but is a grandchild, so it cannot be found by name either.
    EXPECT_EQ(cameraSystem->GetCamera("E"), nullptr);
    // A null target is accepted and leaves A current.
    cameraSystem->BlendTo(nullptr);
    Run(1);
    EXPECT_EQ(cameraSystem->GetCurrentCameraName(), "A");
}

TEST_F(CameraSystemTest, TransitionsCutOrBlend) {
    Start();
    Kelvo::Events::CameraTransitionEvent toB;
    toB.camera = "B";
    toB.transition = Transition::Blend;
    cameraSystem->StartTransition(toB);
    // One frame starts the blend and 16 more take it to a quarter of a second, so the cut below
    // has to break off a blend that is still running.
    Run(17);
    ASSERT_TRUE(brain->IsBlending());

    Kelvo::Events::CameraTransitionEvent toC;
    toC.camera = "C";
    toC.transition = Transition::Cut;
    cameraSystem->StartTransition(toC);
    // No frame has run since the cut: name, picture and flags must all have changed inside
    // StartTransition.
    EXPECT_EQ(cameraSystem->GetCurrentCameraName(), "C");
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), kiln::Vec3(40, 10, -10));
    EXPECT_EQ(ActiveFlags(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(c->previousStateIsValid) << "the next update takes the target pose undamped";
    // A further frame makes sure that the brain does not answer the switch with a late blend from
    // B to C.
    Run(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), kiln::Vec3(40, 10, -10));
}

TEST_F(CameraSystemTest, NamedShakesPushTheMainCameraDownInItsView) {
    kiln::SceneObject& shakes = world.CreateObject("Shakes");
    // Inactive until the source and the manager are both in place, because the manager gathers its
    // sources and the main camera when it wakes. A shake goes by the name of the object that
    // carries the source.
    shakes.SetActive(false);
    kiln::SceneObject& bump = world.CreateObject("Bump");
    bump.GetTransform().SetParent(&shakes.GetTransform(), false);
    bump.SetActive(false);  // inactive sources count too
    bump.AddComponent<kiln::ImpulseSource>();
    SimpleCameraShakeManager& manager = shakes.AddComponent<SimpleCameraShakeManager>();
    shakes.SetActive(true);
    EXPECT_EQ(manager.ShakenCamera(), camera);
    EXPECT_TRUE(manager.HasShake("Bump"));

    // The turn separates view space from world space. A push along world down would change y,
    // while a push along the view's down changes z and leaves y alone, which is what the checks
    // below expect.
    a->GetTransform().SetLocalEulerAngles({90, 0, 0});  // looking straight down: view down is world −z
    Start();
    const kiln::Vec3 rest = Shown();
    manager.Shake("Unknown");
    // An unknown name starts no impulse at all, so the shift measured later comes from Bump alone.
    EXPECT_EQ(world.Service<kiln::CameraRig>().ImpulseCount(), 0u);

    manager.Shake("Bump");
    Run(8);  // 0.125 s: in the sustain, at the crest of the wave
    EXPECT_NEAR(Shown().z, rest.z - 1, 1e-4f);
    EXPECT_NEAR(Shown().y, rest.y, 1e-4f);
    EXPECT_FLOAT_EQ(Shown().x, rest.x);
    // One more second lets the shake run out. The exact comparison shows that the offset is added
    // on top of the pose each frame and never accumulates in it.
    Run(64);
    EXPECT_EQ(Shown(), rest);
}

TEST(CameraShakeCollection, EntriesReadFromContentKeepTheDefaultsOfWhatIsLeftOut) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelvo-camera-shakes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the store reads it.
    std::ofstream(dir / "data" / "Shakes.json") << R"({ "asset": "CameraShakeCollection", "fields": {
        "shakes": [ { "key": "Hit", "fullDuration": 0.25, "vibrato": 10, "fadeOut": false }, { "key": "Quake" } ] } })";
    kiln::World world;
    kiln::ClassRegistry registry;
    // Must come before the load, since the file gives its class by name and the store is handed
    // this registry to work with.
    RegisterCameraClasses(registry);
    // Holds copies of the keys outside the block, so they can be compared after the store and its
    // collection are gone.
    std::vector<std::string> keys;
    {
        kiln::ContentStore store(world, registry, dir);
        CameraShakeCollection* collection = store.Asset<CameraShakeCollection>("data/Shakes.json");
        ASSERT_NE(collection, nullptr);
        for (const ShakeConfig& shake : *collection) keys.push_back(shake.key);
        // Each field given for Hit differs from its default, 0.25 against 1, 10 against 90 and
        // false against true, so a value that was not read would show. Quake gives only its key
        // and exposes the defaults.
        const ShakeConfig& hit = collection->shakes[0];
        EXPECT_EQ(hit.fullDuration, 0.25f);
        EXPECT_EQ(hit.vibrato, 10);
        EXPECT_FALSE(hit.fadeOut);
        const ShakeConfig& quake = collection->shakes[1];
        EXPECT_EQ(quake.fullDuration, 1);
        EXPECT_EQ(quake.fullStrength, kiln::Vec3(1, 1, 1));
        EXPECT_EQ(quake.vibrato, 90);
        EXPECT_EQ(quake.randomness, 90);
        EXPECT_TRUE(quake.fadeOut);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Hit", "Quake"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Kelvo::Base
