/*
 * Checks how Camera turns world points into screen and viewport points and back, and how the main
 * camera and the drawing order are found. The conversions depend on the size held by the Screen
 * service, so the fixture sets a square one first and a test that needs another shape replaces it.
 * Screen points start at the lower left with y upwards, and their z is the depth along the view
 * axis in world units.
 */
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/Camera.h"
#include "tests/support/ExpectNear.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() { world.Service<Screen>().SetSize(500, 500); }
    Camera& MakeCamera(Vec3 position, Vec3 euler, std::string name = "Camera") {
        SceneObject& o = world.CreateObject(std::move(name));
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, LooksAlongForwardWithRightOnTheRight) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 90;  // at depth 5 the view spans −5..5 both ways on a square screen
    ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {250, 250, 5}, 1e-3f);
    ExpectNear(cam.WorldToScreenPoint({5, 0, 5}), {500, 250, 5}, 1e-3f);
    // 2.5 is half of the 5 units below the centre, so y is 250 − 125 = 125.
    ExpectNear(cam.WorldToScreenPoint({0, -2.5f, 5}), {250, 125, 5}, 1e-3f);
    ExpectNear(cam.WorldToViewportPoint({-5, 5, 5}), {0, 1, 5}, 1e-3f);
}

TEST_F(CameraTest, TurnedCameraKeepsTheConvention) {
    // A quarter turn about +y looks along +x; its right is then −z.
    Camera& cam = MakeCamera({1, 2, 3}, {0, 90, 0});
    // Ten units straight ahead: the centre of the screen at depth 10.
    Vec3 ahead = cam.WorldToScreenPoint({11, 2, 3});
    ExpectNear(ahead, {250, 250, 10}, 1e-3f);
    EXPECT_GT(cam.WorldToScreenPoint({11, 2, 2}).x, 250.0f);
    // Looking down at the ground from above, screen up is world +z.
    Camera& down = MakeCamera({0, 10, 0}, {90, 0, 0});
    EXPECT_GT(down.WorldToScreenPoint({0, 0, 1}).y, 250.0f);
    EXPECT_GT(down.WorldToScreenPoint({1, 0, 0}).x, 250.0f);
}

struct RoundTripCase {
    Vec3 position, euler;
    bool orthographic;
    Rect viewport;
};

TEST_F(CameraTest, ScreenAndWorldConversionsRoundTrip) {
    // Width and height differ, so mixing them up in a conversion would show.
    world.Service<Screen>().SetSize(540, 960);
    const RoundTripCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
        {{3, 8, -6}, {40, 30, 0}, false, {0, 0, 1, 1}},
        {{-2, 1, 4}, {10, 200, 15}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
        {{0, 5, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
        {{1, 1, 1}, {0, 45, 0}, true, {0.1f, 0.1f, 0.8f, 0.3f}},
    };
    const Vec3 points[] = {{0, 0, 5}, {1.5f, -2, 12}, {-3, 4, 30}};
    for (const RoundTripCase& c : cases) {
        Camera& cam = MakeCamera(c.position, c.euler);
        cam.orthographic = c.orthographic;
        cam.viewport = c.viewport;
        for (Vec3 local : points) {
            // Points in front of the camera, given in its own frame.
            Vec3 p = cam.GetTransform().TransformPoint(local);
            Vec3 s = cam.WorldToScreenPoint(p);
            // The point was given in the camera's frame, so its depth is simply its local z, in
            // perspective and orthographic views alike.
            EXPECT_NEAR(s.z, local.z, 1e-3f);
            ExpectNear(cam.ScreenToWorldPoint(s), p, 2e-3f);
            ExpectNear(cam.ViewportToScreenPoint(cam.ScreenToViewportPoint(s)), s, 1e-3f);
            Ray ray = cam.ScreenPointToRay({s.x, s.y});
            Vec3 toP = p - ray.origin;
            // The ray may start anywhere on its line, so the point is projected onto the direction
            // and the ray has to pass through it there. This needs a direction of unit length.
            float along = glm::dot(toP, ray.direction);
            ExpectNear(ray.At(along), p, 2e-3f);
        }
    }
}

TEST_F(CameraTest, ViewportPlacesTheCentre) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.viewport = {0.5f, 0, 0.5f, 1};
    // The right half covers x from 250 to 500, so its centre is 375. The aspect is that of the
    // half, 250 / 500 = 0.5, not of the screen.
    Vec3 s = cam.WorldToScreenPoint({0, 0, 7});
    EXPECT_NEAR(s.x, 375, 1e-3f);
    EXPECT_NEAR(s.y, 250, 1e-3f);
    EXPECT_NEAR(cam.Aspect(), 0.5f, 1e-6f);
}

TEST_F(CameraTest, ProjectionKeepsVisibleDepthsInsideTheClipRange) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    auto ndcDepth = [&](float z) {
        Vec4 c = cam.ProjectionMatrix() * cam.ViewMatrix() * Vec4(0, 0, z, 1);
        // Dividing by w gives the depth after projection, which runs from −1 at the near plane to
        // 1 at the far plane.
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcDepth(cam.nearClipPlane), -1, 1e-4f);
    EXPECT_NEAR(ndcDepth(cam.farClipPlane), 1, 1e-3f);
    EXPECT_LT(ndcDepth(5), ndcDepth(6));  // farther is deeper
}

TEST_F(CameraTest, MainIsTheFirstActiveMarkedCamera) {
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& ui = MakeCamera({0, 0, 0}, {0, 0, 0}, "Ui");
    Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0}, "A");
    Camera& b = MakeCamera({0, 0, 0}, {0, 0, 0}, "B");
    // The camera named Ui was made first but is not marked, so being first is not enough to be the
    // main one.
    a.main = b.main = true;
    EXPECT_EQ(Camera::Main(world), &a);
    a.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &b);
    // A disabled component rules a camera out just as an inactive owner does, and with no
    // candidate left the result is null.
    b.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    (void)ui;
}

TEST_F(CameraTest, DrawOrderFollowsDepthThenCreation) {
    Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0}, "A");
    Camera& b = MakeCamera({0, 0, 0}, {0, 0, 0}, "B");
    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0}, "C");
    // B keeps its default depth, which lies between −1 and 1. The expected order C, B, A is the
    // reverse of creation, so depth must have decided it.
    a.depth = 1;
    c.depth = -1;
    std::vector<Camera*> order = Camera::AllInDrawOrder(world);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &c);
    EXPECT_EQ(order[1], &b);
    EXPECT_EQ(order[2], &a);
}

}  // namespace
}  // namespace kiln
