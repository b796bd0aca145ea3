// The camera rig: which virtual camera is live, the brain's blends (pose at the start, middle
// and end), cuts, follow and look-at targets with damping, and impulses that shake the
// listening cameras and settle.

#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/Camera.h"
#include "kiln/render/CameraBrain.h"
#include "kiln/render/CameraRig.h"
#include "kiln/render/ImpulseListener.h"
#include "kiln/render/ImpulseSource.h"
#include "kiln/render/VirtualCamera.h"
#include "tests/support/ExpectNear.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

constexpr float Step = 1.0f / 64;  // exact in binary, so 32 frames are exactly half a second

// One camera with its brain on the same object. The brain moves that object, so the tests compare
// its transform with the virtual cameras they make.
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        world.Service<Screen>().SetSize(500, 500);
        SceneObject& o = world.CreateObject("Main Camera");
        camera = &o.AddComponent<Camera>();
        camera->main = true;
        brain = &o.AddComponent<CameraBrain>();
        brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1};
    }
    // With the default priority the virtual cameras tie, and the one activated last goes live.
    // Most tests switch cameras just by making another one.
    VirtualCamera& MakeVirtual(const std::string& name, Vec3 position, Vec3 euler, float fov = 60,
                               int priority = 10) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalEulerAngles(euler);
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        v.fieldOfView = fov;
        v.priority = priority;
        return v;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.RunFrame(Step);
    }
    // Reads the real camera, which the brain moves, and not the object of a virtual camera; during
    // a blend or a shake the two differ.
    Vec3 Shown() const { return camera->GetTransform().Position(); }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, LiveCameraHasTheHighestPriorityThenTheLatestActivation) {
    // With a cut the view reaches each new camera in the same frame. The position check at the end
    // needs this, as a blend would still be under way.
    brain->defaultBlend.style = CameraBlendStyle::Cut;
    VirtualCamera& a = MakeVirtual("A", {0, 0, 0}, {});
    VirtualCamera& b = MakeVirtual("B", {1, 0, 0}, {}, 60, 20);
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    b.Owner().SetActive(false);
    VirtualCamera& c = MakeVirtual("C", {2, 0, 0}, {});
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &c) << "C and A tie; C came later";
    // Switching the component off and on counts as a new activation. Priorities are equal, so this
    // alone moves the choice from C to A.
    a.SetEnabled(false);
    a.SetEnabled(true);
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a) << "re-enabled, A is now the latest";
    c.Owner().SetActive(false);
    a.Owner().SetActive(false);
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(Shown(), {0, 0, 0}, 1e-3f);  // with no camera live the view stays where it was
}

TEST_F(CameraRigTest, BlendPoseAtStartMiddleAndEnd) {
    VirtualCamera& a = MakeVirtual("A", {0, 2, 0}, {0, 0, 0}, 40);
    Run(1);
    ExpectNear(Shown(), {0, 2, 0}, 1e-3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40) << "the first live camera is shown at once";

    VirtualCamera& b = MakeVirtual("B", {10, 2, 0}, {0, 90, 0}, 80);
    a.Owner().SetActive(false);
    // The frame that notices the switch starts the blend at time 0, so the view still has A's pose
    // and field of view while B is already reported as active. Progress counts from the next
    // frame.
    Run(1);
    ASSERT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    ExpectNear(Shown(), {0, 2, 0}, 1e-3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    EXPECT_LT(AngleBetween(camera->GetTransform().Rotation(), QuatIdentity), 1e-3f);

    Run(16);  // a quarter of the way in time: eased 3/16 − 2/64 = 0.15625
    // The ease is 3t² − 2t³ with t = 0.25, and the way goes from x = 0 to x = 10, so 0.15625 of it
    // is 1.5625.
    EXPECT_NEAR(Shown().x, 1.5625f, 1e-4f);
    Run(16);  // half way: the ease is symmetric
    ExpectNear(Shown(), {5, 2, 0}, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);
    EXPECT_LT(AngleBetween(camera->GetTransform().Rotation(), Euler(0, 45, 0)), 1e-2f);

    // 16 + 16 + 32 frames after the starting one make 64, the full second of the blend.
    Run(32);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Shown(), {10, 2, 0}, 1e-3f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
    EXPECT_LT(AngleBetween(camera->GetTransform().Rotation(), Euler(0, 90, 0)), 1e-2f);
}

TEST_F(CameraRigTest, BlendStylesAndTimes) {
    struct Case {
        CameraBlendDefinition blend;
        float xAtAQuarter;  // of one second, going from x = 0 to x = 10
    };
    // All are read 0.25 s into the blend. Linear over 2 s has done 0.25 / 2 = 0.125 of the way,
    // hence 1.25. A cut has arrived whatever its time says, and so has an ease that takes 0 s.
    const Case cases[] = {{{CameraBlendStyle::EaseInOut, 1}, 1.5625f},
                          {{CameraBlendStyle::Linear, 1}, 2.5f},
                          {{CameraBlendStyle::Linear, 2}, 1.25f},
                          {{CameraBlendStyle::Cut, 1}, 10},
                          {{CameraBlendStyle::EaseInOut, 0}, 10}};
    for (const Case& c : cases) {
        // A world for each case, so that no live camera or running blend carries over from the
        // case before.
        World w;
        w.Service<Screen>().SetSize(500, 500);
        SceneObject& cam = w.CreateObject("Camera");
        cam.AddComponent<Camera>();
        cam.AddComponent<CameraBrain>().defaultBlend = c.blend;
        SceneObject& a = w.CreateObject("A");
        a.AddComponent<VirtualCamera>();
        // A has to go live before B exists: the first live camera is shown at once, so without
        // this frame there would be no blend to measure.
        w.RunFrame(Step);
        SceneObject& b = w.CreateObject("B");
        b.GetTransform().SetPosition({10, 0, 0});
        b.AddComponent<VirtualCamera>();
        // One frame starts the blend at time 0 and 16 more bring it to 16/64 = 0.25 s.
        for (int i = 0; i < 17; ++i) w.RunFrame(Step);
        EXPECT_NEAR(cam.GetTransform().Position().x, c.xAtAQuarter, 1e-4f)
            << "style " << static_cast<int>(c.blend.style) << ", time " << c.blend.time;
    }
}

TEST_F(CameraRigTest, AnInterruptedBlendStartsTheNextFromWhereTheViewIs) {
    VirtualCamera& a = MakeVirtual("A", {0, 0, 0}, {});
    Run(1);
    VirtualCamera& b = MakeVirtual("B", {10, 0, 0}, {});
    // One frame to start the blend and 32 for half a second; the ease is exactly 0.5 there.
    Run(33);  // half way to B
    ExpectNear(Shown(), {5, 0, 0}, 1e-3f);
    b.Owner().SetActive(false);  // back to A, which is still active
    // The new blend starts from the pose on screen, x = 5. Starting from B's own pose would make
    // the view jump to x = 10.
    Run(1);
    EXPECT_EQ(brain->ActiveBlend()->to.Get(), &a);
    ExpectNear(Shown(), {5, 0, 0}, 1e-3f);
    // Half of the new way from 5 to 0. The way back takes a full second again, although it is only
    // half as long.
    Run(32);
    ExpectNear(Shown(), {2.5f, 0, 0}, 1e-3f);
    Run(32);
    ExpectNear(Shown(), {0, 0, 0}, 1e-3f);
}

TEST_F(CameraRigTest, ClearingTheBlendAfterAManualUpdateCuts) {
    MakeVirtual("A", {0, 0, 0}, {});
    Run(1);
    VirtualCamera& b = MakeVirtual("B", {10, 0, 0}, {});
    // Lets the brain notice B and start the blend without running a frame.
    brain->ManualUpdate();
    EXPECT_TRUE(brain->IsBlending());
    // Dropping the blend also moves the camera to B at once; the check below comes before any
    // further frame.
    brain->ClearActiveBlend();
    ExpectNear(Shown(), {10, 0, 0}, 1e-3f);
    // B is already the live camera, so this frame must not start the blend a second time.
    Run(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(Shown(), {10, 0, 0}, 1e-3f);
}

TEST_F(CameraRigTest, FollowAndLookAtTargets) {
    SceneObject& target = world.CreateObject("Target");
    target.GetTransform().SetPosition({3, 0, 4});
    VirtualCamera& v = MakeVirtual("Follow", {0, 0, 0}, {});
    v.follow = Ref<Transform>(&target.GetTransform());
    v.lookAt = Ref<Transform>(&target.GetTransform());
    v.followOffset = {0, 5, -6};
    Run(1);
    // Target plus offset: (3, 0, 4) + (0, 5, −6) = (3, 5, −2). From there the target lies along
    // (0, −5, 6), the direction checked next.
    ExpectNear(Shown(), {3, 5, -2}, 1e-3f);
    ExpectNear(camera->GetTransform().Forward(), glm::normalize(Vec3{0, -5, 6}), 1e-3f);
    ExpectNear(v.GetTransform().Position(), {3, 5, -2}, 1e-3f);  // the camera's own object shows its pose

    // Bound to the target, the offset turns with it: behind a target facing +x is −x.
    v.bindingMode = FollowBinding::Target;
    target.GetTransform().SetLocalEulerAngles({0, 90, 0});
    Run(1);
    // The turn of 90 degrees carries the offset's −6 from z to x: (3 − 6, 5, 4) = (−3, 5, 4).
    ExpectNear(Shown(), {-3, 5, 4}, 1e-3f);

    // With damping the camera closes 1 − e^(−t/damping) of the way each frame...
    v.bindingMode = FollowBinding::World;
    v.positionDamping = 0.5f;
    Run(1);  // the target pose moved back to world axes: from (−3, 5, 4) towards (3, 5, −2)
    // The exponent is −1/32, so f is about 0.031 and x goes from −3 to about −2.82 in this frame.
    const float f = 1 - std::exp(-Step / 0.5f);
    ExpectNear(Shown(), Vec3{-3, 5, 4} + (Vec3{3, 5, -2} - Vec3{-3, 5, 4}) * f, 1e-3f);
    // ...but a camera whose previous state is not valid goes straight there.
    v.previousStateIsValid = false;
    // The damping is still 0.5, so only the cleared flag lets the camera arrive within a single
    // frame.
    Run(1);
    ExpectNear(Shown(), {3, 5, -2}, 1e-3f);
}

TEST_F(CameraRigTest, FindsTheBrainThatDrawsTheCamerasLayer) {
    SceneObject& second = world.CreateObject("Second Camera");
    Camera& secondCamera = second.AddComponent<Camera>();
    CameraBrain& secondBrain = second.AddComponent<CameraBrain>();
    // The two masks have no layer in common, so each virtual camera below can belong to just one
    // brain.
    camera->cullingMask = ~(1 << 5);
    secondCamera.cullingMask = 1 << 5;
    VirtualCamera& onFive = MakeVirtual("On five", {0, 0, 0}, {});
    onFive.Owner().SetLayer(5);
    VirtualCamera& onZero = MakeVirtual("On zero", {1, 0, 0}, {});
    // Asked before any frame has run, so the answer cannot depend on what the brains have already
    // made live.
    EXPECT_EQ(CameraBrain::FindBrainFor(onFive), &secondBrain);
    EXPECT_EQ(CameraBrain::FindBrainFor(onZero), brain);
    Run(1);
    EXPECT_EQ(secondBrain.ActiveVirtualCamera(), &onFive);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &onZero);
    // Both brains are active here; the one made first is returned.
    EXPECT_EQ(CameraBrain::FirstActive(world), brain);
}

TEST_F(CameraRigTest, AnImpulseShakesTheListeningCamerasAndSettles) {
    VirtualCamera& v = MakeVirtual("Shaken", {0, 10, -10}, {45, 0, 0});
    v.Owner().AddComponent<ImpulseListener>();
    SceneObject& sourceObject = world.CreateObject("Bump");
    ImpulseSource& source = sourceObject.AddComponent<ImpulseSource>();
    Run(1);
    const Vec3 rest = Shown();

    // The source point is the camera's own position, so distance takes nothing off the push.
    source.GenerateImpulseAt(rest, {0, -1, 0});
    float lowest = rest.y, highest = rest.y;
    // The length of the whole envelope at 64 frames a second, plus one more second in which the
    // camera has to be at rest.
    const int frames =
        static_cast<int>((source.attackTime + source.sustainTime + source.decayTime) * 64) + 64;
    bool moved = false;
    for (int i = 0; i < frames; ++i) {
        Run(1);
        Vec3 p = Shown();
        // The camera is pitched by 45 degrees and still only y may change, because the push acts
        // along the world's axes and not the camera's.
        EXPECT_FLOAT_EQ(p.x, rest.x);
        EXPECT_FLOAT_EQ(p.z, rest.z);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        moved = moved || p.y != rest.y;
    }
    EXPECT_TRUE(moved);
    EXPECT_LT(lowest, rest.y - 0.5f) << "pushed down by about its amplitude";
    EXPECT_GT(highest, rest.y) << "and swinging back past the rest pose";
    // An exact comparison: once the impulse is over its offset must be gone entirely, not merely
    // be very small.
    EXPECT_EQ(Shown(), rest) << "settled exactly at rest";
    // A finished impulse is also removed from the rig, so the list does not grow with every bump.
    EXPECT_EQ(world.Service<CameraRig>().ImpulseCount(), 0u);
    EXPECT_EQ(v.GetTransform().Position(), Vec3(0, 10, -10))
        << "the shake is not written to the camera's object";
}

TEST_F(CameraRigTest, ImpulsesReachOnlyTheirChannelsAndFadeWithDistance) {
    VirtualCamera& v = MakeVirtual("Shaken", {0, 0, 0}, {});
    ImpulseListener& listener = v.Owner().AddComponent<ImpulseListener>();
    SceneObject& sourceObject = world.CreateObject("Bump");
    ImpulseSource& source = sourceObject.AddComponent<ImpulseSource>();
    source.impactRadius = 10;
    source.dissipationDistance = 20;
    // Channels are matched as bits: 2 is contained in −1 and in 2 | 4, but not in 1.
    source.channel = 2;
    Run(1);

    struct Case {
        Vec3 from;
        int mask;
        float strength;  // of the full push
    };
    // The camera stays at the origin, so z is the distance. Strength is full up to the radius of
    // 10 and fades over the next 20: at 20 it is 1 − (20 − 10) / 20 = 0.5, at 30 it is 0.
    const Case cases[] = {{{0, 0, 5}, -1, 1},
                          {{0, 0, 20}, -1, 0.5f},
                          {{0, 0, 30}, -1, 0},
                          {{0, 0, 0}, 1, 0},
                          {{0, 0, 0}, 2 | 4, 1}};
    for (const Case& c : cases) {
        listener.channelMask = c.mask;
        source.GenerateImpulseAt(c.from, {0, -1, 0});
        Run(6);  // inside the sustain: full envelope, cos(2π·8·t) at t = 6/64 s
        const float wave = std::cos(2 * 3.14159265f * 8 * 6 / 64.0f);
        EXPECT_NEAR(Shown().y, -c.strength * wave, 1e-4f) << c.from.z << " mask " << c.mask;
        // A second between the cases, so that one impulse does not add to the next.
        Run(64);
    }
}

}  // namespace
}  // namespace kiln
