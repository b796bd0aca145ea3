// Pixel checks of how bricks, shadows and the sky read on a phone-sized frame (540 × 960),
// rendered through the window and the OpenGL back-end under SDL's offscreen driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/render/BlobShadow.h"
#include "kiln/render/Camera.h"
#include "kiln/render/ImageFile.h"
#include "kiln/render/Light.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/window/WindowLoop.h"
#include "tests/support/MeshBuilders.h"

namespace kiln {
namespace {

float Luminance(const ImagePixels& img, Vec2 at) {
    const std::uint8_t* p = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

class LookRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        shot = std::filesystem::path(::testing::TempDir()) /
               ("kiln-look-" + std::string(info->name()) + "-" + std::to_string(::getpid()) + ".png");
        red->color = {0.85f, 0.23f, 0.19f, 1};
        grass->color = {0.45f, 0.7f, 0.35f, 1};
        SceneObject& sun = world.CreateObject("Sun");
        sun.GetTransform().SetLocalEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        Mesh(MeshKind::Ground, {40, 1, 40}, {0, 0, 0}, grass);
    }
    void TearDown() override { std::filesystem::remove(shot); }

    Camera& LookFrom(Vec3 position, Vec3 target) {
        SceneObject& o = world.CreateObject("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetRotation(LookRotation(target - position));
        Camera& c = o.AddComponent<Camera>();
        c.main = true;
        c.fieldOfView = 40;
        return c;
    }
    MeshRenderer& Mesh(MeshKind kind, Vec3 size, Vec3 position, const std::shared_ptr<Material>& material) {
        return MakeMesh(world, kind, size, position, material);
    }
    ImagePixels RunAndRead() {
        WindowOptions options;
        options.frames = 1;
        options.screenshot = shot;
        options.fixedStep = true;
        EXPECT_EQ(RunWindowed(world, options), static_cast<int>(WindowExit::Ok));
        std::string error;
        auto img = ReadImageFile(shot, error);
        EXPECT_TRUE(img) << error;
        return img ? *img : ImagePixels{};
    }
    static Vec2 Screen(const Camera& c, Vec3 world) { return Vec2(c.WorldToScreenPoint(world)); }

    World world;
    std::shared_ptr<Material> red = std::make_shared<Material>();
    std::shared_ptr<Material> grass = std::make_shared<Material>();
    std::filesystem::path shot;
};

TEST_F(LookRenderTest, TwoStackedBricksOfOneColourShowASeam) {
    // Two red bricks one on the other, seen from the front and a little above, as the camera
    // sees a carried column.
    Camera& cam = LookFrom({0, 2.2f, -5}, {0, 0.4f, 0});
    Mesh(MeshKind::Brick, {1, 0.4f, 1}, {0, 0.2f, 0}, red);
    Mesh(MeshKind::Brick, {1, 0.4f, 1}, {0, 0.6f, 0}, red);
    ImagePixels img = RunAndRead();
    ASSERT_EQ(img.height, 960);

    // The front faces of both bricks light alike; somewhere across the line where they meet
    // the picture is clearly darker or lighter than both.
    const float lower = Luminance(img, Screen(cam, {0, 0.2f, -0.5f}));
    const float upper = Luminance(img, Screen(cam, {0, 0.6f, -0.5f}));
    EXPECT_NEAR(lower, upper, 6);
    Vec2 seam = Screen(cam, {0, 0.4f, -0.5f});
    float strongest = 0;
    for (int dy = -6; dy <= 6; ++dy)
        strongest = std::max(strongest, std::abs(Luminance(img, seam + Vec2(0, dy)) - lower));
    EXPECT_GT(strongest, 30) << "front faces at " << lower << ", no seam between them";
}

TEST_F(LookRenderTest, MarksShowOnTheTopOnlyWhileSwitchedOn) {
    // Straight down onto a brick's top: the middle, inside its circle, against a spot of the
    // top outside the circle and between the studs.
    Camera& cam = LookFrom({0, 6, 0.001f}, {0, 0, 0});
    red->mark = SurfaceMark::Circle;
    Mesh(MeshKind::Brick, {1, 0.4f, 1}, {0, 0.2f, 0}, red);
    struct Case {
        bool on;
        float least, most;  ///< how much brighter the middle is than the rest of the top
    };
    for (Case c : {Case{false, -4, 4}, Case{true, 60, 255}}) {
        SCOPED_TRACE(c.on);
        world.Service<RenderSystem>().SetMarksVisible(c.on);
        ImagePixels img = RunAndRead();
        float middle = Luminance(img, Screen(cam, {0, 0.4f, 0}));
        float rest = Luminance(img, Screen(cam, {0.4f, 0.4f, -0.02f}));
        EXPECT_GE(middle - rest, c.least);
        EXPECT_LE(middle - rest, c.most);
    }
}

TEST_F(LookRenderTest, ShadowsDarkenTheGroundOnceAndFadeWithHeight) {
    Camera& cam = LookFrom({0, 10, -6}, {0, 0, 0});
    cam.backgroundColor = {0.8f, 0.9f, 0.95f, 1};
    cam.skyColor = {0.2f, 0.4f, 0.8f, 1};
    auto shadowAt = [&](Vec3 at) -> BlobShadow& {
        SceneObject& o = world.CreateObject("Caster");
        o.GetTransform().SetPosition(at);
        BlobShadow& s = o.AddComponent<BlobShadow>();
        s.look.size = {1, 1};
        s.look.opacity = 0.4f;
        return s;
    };
    shadowAt({-2, 0, 0});
    shadowAt({-2, 0.4f, 0});  // a second brick of the same column
    shadowAt({2, 3, 0});  // halfway to fading out
    shadowAt({0, 7, 0});  // above its fade height: none
    ImagePixels img = RunAndRead();

    const float ground = Luminance(img, Screen(cam, {0, 0, 2}));
    const float column = Luminance(img, Screen(cam, {-2, 0, 0}));
    const float flying = Luminance(img, Screen(cam, {2, 0, 0}));
    const float high = Luminance(img, Screen(cam, {0, 0, 0}));
    // One shadow's worth under the column (60 % of the ground), not two (36 %).
    EXPECT_NEAR(column / ground, 0.6f, 0.06f);
    EXPECT_GT(flying, column + 10);
    EXPECT_LT(flying, ground - 5);
    EXPECT_NEAR(high, ground, 3);
}

TEST_F(LookRenderTest, TheSkyFadesFromTheBackgroundUpToTheSkyColour) {
    // Looking level over the ground: its far edge is below the middle, the sky above it.
    Camera& cam = LookFrom({0, 1, -5}, {0, 1, 10});
    cam.backgroundColor = {1, 1, 1, 1};
    cam.skyColor = {0, 0.2f, 1, 1};
    ImagePixels img = RunAndRead();
    const std::uint8_t* top = img.At(270, 959);
    EXPECT_LT(top[0], 8);
    EXPECT_GT(top[2], 245);
    // Three quarters of the way up: a quarter of the background is left.
    const std::uint8_t* high = img.At(270, 720);
    EXPECT_NEAR(high[0], 64, 6);
    EXPECT_GT(high[2], 245);
}

}  // namespace
}  // namespace kiln
