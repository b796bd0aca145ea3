// Renders a small scene through the real window, OpenGL back-end and screenshot path (under
// SDL's offscreen video driver in CI) and checks the pixels of the written PNG.

#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/Camera.h"
#include "kiln/render/ImageFile.h"
#include "kiln/render/Light.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/render/Sprite.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/Text.h"
#include "kiln/window/WindowLoop.h"
#include "tests/support/MeshBuilders.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kiln {
namespace {

/// Pushes window events as SDL would deliver them: a left click at a window point (down in
/// frame 2, up in frame 3), F3 in frame 2, focus lost and back at once in frame 3. Records the
/// app notices it gets.
class WindowEvents : public Component {
    KILN_OBJECT(WindowEvents, Component)
public:
    int x = 0, y = 0;
    std::vector<std::string> notices;

protected:
    void Update() override {
        std::int64_t frame = GetWorld().GetClock().FrameCount();
        if (frame != 2 && frame != 3) return;
        SDL_Event e{};
        e.type = frame == 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = frame == 2 ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        if (frame == 3) {
            for (auto event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
                SDL_Event w{};
                w.type = SDL_WINDOWEVENT;
                w.window.event = event;
                SDL_PushEvent(&w);
            }
        }
        if (frame == 2) {
            SDL_Event k{};
            k.type = SDL_KEYDOWN;
            k.key.keysym.scancode = SDL_SCANCODE_F3;
            SDL_PushEvent(&k);
        }
    }
    void OnApplicationPause(bool paused) override { notices.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { notices.push_back("quit"); }
};

void PushKeyDown(SDL_Scancode key) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.scancode = key;
    SDL_PushEvent(&k);
}

void PushWindowEvent(SDL_WindowEventID event) {
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = event;
    SDL_PushEvent(&w);
}

/// Presses D in frame 3; in frame 4 the window loses focus and W is pressed after that, and a
/// thread of its own gives the focus back a second after the pause began. Notes each update
/// with the keys held, each app notice, and each frame's step.
class FocusProbe : public Component {
    KILN_OBJECT(FocusProbe, Component)
public:
    std::vector<std::string> notes;
    std::vector<float> steps;
    std::thread focusGiver;
    std::atomic<bool> paused{false};

protected:
    void Update() override {
        std::int64_t frame = GetWorld().GetClock().FrameCount();
        const Input& input = GetWorld().Service<Input>();
        notes.push_back("update " + std::to_string(frame) + (input.KeyHeld(Key::D) ? " D" : "") +
                        (input.KeyHeld(Key::W) ? " W" : ""));
        steps.push_back(GetWorld().GetClock().UnscaledDeltaTime());
        if (frame == 3) PushKeyDown(SDL_SCANCODE_D);
        if (frame == 4) {
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            PushKeyDown(SDL_SCANCODE_W);
            focusGiver = std::thread([this] {
                for (int i = 0; i < 500 && !paused; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::this_thread::sleep_for(std::chrono::seconds(1));
                PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            });
        }
    }
    void OnApplicationPause(bool on) override {
        notes.push_back(on ? "pause" : "resume");
        if (on) paused = true;
    }
};

int Channel(const ImagePixels& img, int x, int y, int c) {
    return img.At(x, y)[c];
}

class WindowRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CI has no display; the offscreen driver renders on EGL with no X server.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Tests run in parallel under ctest: each writes its own file.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        shot =
            std::filesystem::path(::testing::TempDir()) /
            ("kiln-window-render-" + std::string(info->name()) + "-" + std::to_string(::getpid()) + ".png");
        std::filesystem::remove(shot);

        red->color = {1, 0, 0, 1};
        grass->color = {0.3f, 0.6f, 0.2f, 1};
        SceneObject& camObject = world.CreateObject("Camera");
        camObject.GetTransform().SetPosition({0, 8, -8});
        camObject.GetTransform().SetRotation(LookRotation(Vec3(0, -8, 8)));
        camera = &camObject.AddComponent<Camera>();
        camera->main = true;
        camera->backgroundColor = {0.1f, 0.1f, 0.3f, 1};

        SceneObject& sun = world.CreateObject("Sun");
        sun.GetTransform().SetLocalEulerAngles({90, 0, 0});  // straight down
        Light& light = sun.AddComponent<Light>();
        light.color = {1, 1, 1, 1};
        light.ambientColor = {0.2f, 0.2f, 0.2f, 1};

        Mesh(MeshKind::Ground, {40, 1, 40}, {0, 0, 0}, grass);
        Mesh(MeshKind::Brick, {1, 0.4f, 1}, brickPosition, red);

        SceneObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        Transform& canvas = canvasObject.GetTransform();
        title = &Ui(canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {800, 240}, {0, -200})
                     .Owner()
                     .AddComponent<Text>();
        title->text = "KILN";
        title->fontSize = 160;
        Image& bar = Ui(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 0}).Owner().AddComponent<Image>();
        bar.color = {1, 1, 0, 1};
        bar.type = ImageType::Filled;
        bar.fillAmount = 0.25f;
        RectLayout& buttonRect = Ui(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 120}, {340, 240});
        buttonRect.Owner().AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
        Button& button = buttonRect.Owner().AddComponent<Button>();
        button.onClick.AddListener(
            Delegate<void()>::Lambda(static_cast<const void*>(this), 1, [this] { ++clicks; }));
        // A picture from the content folder: 4 × 4 pixels, red on the left, blue on the right;
        // the sprite takes the right half, centred 100 × 280 pixels from the bottom-left.
        contentFolder = shot.parent_path() / (shot.stem().string() + "-content");
        ImagePixels picture{4, 4, {}};
        for (int i = 0; i < 16; ++i)
            picture.rgba.insert(picture.rgba.end(), {std::uint8_t(i % 4 < 2 ? 255 : 0), 0,
                                                     std::uint8_t(i % 4 < 2 ? 0 : 255), 255});
        std::string error;
        EXPECT_TRUE(WritePng(contentFolder / "ui/halves.png", picture, error)) << error;
        icon->image = "ui/halves.png";
        icon->rect = {2, 0, 2, 4};
        Ui(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {-340, -400})
            .Owner()
            .AddComponent<Image>()
            .sprite = icon;

        // The button's centre, 440 × 600 from the bottom-left, is 440 × 360 in window points.
        clicker = &world.CreateObject("Clicker").AddComponent<WindowEvents>();
        clicker->x = 440;
        clicker->y = 360;
    }

    void Mesh(MeshKind kind, Vec3 size, Vec3 position, const std::shared_ptr<Material>& material) {
        MakeMesh(world, kind, size, position, material);
    }
    RectLayout& Ui(Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
        SceneObject& o = world.CreateObject("Ui");
        o.GetTransform().SetParent(&parent, false);
        RectLayout& l = o.AddComponent<RectLayout>();
        l.anchorMin = anchorMin;
        l.anchorMax = anchorMax;
        l.pivot = pivot;
        l.sizeDelta = size;
        l.SetAnchoredPosition(position);
        return l;
    }
    void TearDown() override {
        std::filesystem::remove(shot);
        std::filesystem::remove_all(contentFolder);
    }

    ImagePixels RunAndRead(int frames) {
        WindowOptions options;
        options.frames = frames;
        options.screenshot = shot;
        options.fixedStep = true;
        options.contentFolder = contentFolder;
        EXPECT_EQ(RunWindowed(world, options), static_cast<int>(WindowExit::Ok));
        std::string error;
        auto img = ReadImageFile(shot, error);
        EXPECT_TRUE(img) << error;
        return img ? *img : ImagePixels{};
    }

    const Vec3 brickPosition{2, 0.2f, 1};
    std::shared_ptr<Material> red = std::make_shared<Material>();
    std::shared_ptr<Material> grass = std::make_shared<Material>();
    std::shared_ptr<Sprite> icon = std::make_shared<Sprite>();
    std::filesystem::path contentFolder;
    World world;
    Camera* camera = nullptr;
    Text* title = nullptr;
    WindowEvents* clicker = nullptr;
    int clicks = 0;
    std::filesystem::path shot;
};

TEST_F(WindowRenderTest, SceneAndUiLandWhereTheirMathSays) {
    ImagePixels img = RunAndRead(5);
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);

    // The centre looks at the origin: the ground, lit from straight above (colour × (ambient +
    // light)), maybe in the checker's darker square.
    const int ground[3] = {92, 184, 61};
    bool lightSquare = true, darkSquare = true;
    for (int c = 0; c < 3; ++c) {
        lightSquare &= std::abs(Channel(img, 270, 480, c) - ground[c]) <= 3;
        darkSquare &= std::abs(Channel(img, 270, 480, c) - int(ground[c] * 0.93f + 0.5f)) <= 3;
    }
    EXPECT_TRUE(lightSquare || darkSquare) << "centre " << Channel(img, 270, 480, 0) << ","
                                           << Channel(img, 270, 480, 1) << "," << Channel(img, 270, 480, 2);

    // The red brick's top, where the camera projects it: right of the centre, since it is at +x.
    Vec3 top = camera->WorldToScreenPoint(brickPosition + Vec3(0, 0.2f, 0));
    EXPECT_GT(top.x, 270);
    int bx = int(top.x), by = int(top.y);
    EXPECT_GT(Channel(img, bx, by, 0), 200);
    EXPECT_LT(Channel(img, bx, by, 1), 30);
    EXPECT_LT(Channel(img, bx, by, 2), 30);

    // The title: white type inside its rectangle (400 × 120 pixels centred 100 below the top),
    // none in the sky just above it.
    int inside = 0, above = 0;
    auto white = [&](int x, int y) {
        return Channel(img, x, y, 0) > 200 && Channel(img, x, y, 1) > 200 && Channel(img, x, y, 2) > 200;
    };
    for (int y = 800; y < 920; ++y)
        for (int x = 70; x < 470; ++x) inside += white(x, y);
    for (int y = 925; y < 960; ++y)
        for (int x = 200; x < 540; ++x) above += white(x, y);  // the F3 statistics sit top-left
    EXPECT_GT(inside, 400 * 120 / 50);  // thin strokes: a few per cent of the box
    EXPECT_EQ(above, 0);

    // The bar is filled over its left quarter only.
    EXPECT_EQ(Channel(img, 60, 25, 0), 255);
    EXPECT_EQ(Channel(img, 60, 25, 1), 255);
    EXPECT_LT(Channel(img, 60, 25, 2), 10);
    EXPECT_LT(Channel(img, 400, 25, 0), 150);

    // Only the sprite's half of its picture is drawn, stretched over the image.
    EXPECT_LT(Channel(img, 100, 280, 0), 10);
    EXPECT_GT(Channel(img, 100, 280, 2), 245);
    EXPECT_GT(Channel(img, 115, 262, 2), 245);
    EXPECT_LT(Channel(img, 115, 262, 0), 10);

    // The click pushed through SDL reached the button; focus loss paused and its return resumed
    // once each; F3 showed the statistics; the run ended with the quit notice.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicker->notices, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(world.Service<RenderSystem>().StatsVisible());

    // The OpenGL back-end issued the draw calls the draw list predicts.
    RenderSystem& render = world.Service<RenderSystem>();
    EXPECT_EQ(render.LastDrawCalls(), CountDrawCalls(render.BuildFrame()));
    EXPECT_GT(render.LastDrawCalls(), 2);
}

TEST_F(WindowRenderTest, TextChangesChangeThePicture) {
    // Guards the text check above against passing on any white blob: no text, no white.
    title->text = "";
    ImagePixels img = RunAndRead(1);
    int inside = 0;
    for (int y = 800; y < 920; ++y)
        for (int x = 70; x < 470; ++x) inside += Channel(img, x, y, 0) > 200 && Channel(img, x, y, 1) > 200;
    EXPECT_EQ(inside, 0);
}

TEST_F(WindowRenderTest, LosingFocusStopsFramesAndInputUntilItComesBack) {
    clicker->SetEnabled(false);  // its events would pause and resume the window too
    FocusProbe& probe = world.CreateObject("Focus").AddComponent<FocusProbe>();
    WindowOptions options;
    options.frames = 7;
    options.contentFolder = contentFolder;
    EXPECT_EQ(RunWindowed(world, options), static_cast<int>(WindowExit::Ok));
    if (probe.focusGiver.joinable()) probe.focusGiver.join();

    // The frame that hears of the focus loss ends; then no frame runs until focus is back. D,
    // held when focus went, is let go; W, pressed after, never counts.
    EXPECT_EQ(probe.notes, (std::vector<std::string>{"update 1", "update 2", "update 3", "update 4 D",
                                                     "pause", "update 5", "resume", "update 6", "update 7"}));
    // Real-time steps: the second without frames is in none of them (a step that held it
    // would be cut to a third of a second).
    for (float step : probe.steps) EXPECT_LT(step, 0.3f);
}

TEST_F(WindowRenderTest, UnwritableScreenshotIsAnError) {
    WindowOptions options;
    options.frames = 1;
    options.screenshot = "/proc/no-such-folder/shot.png";
    options.fixedStep = true;
    EXPECT_EQ(RunWindowed(world, options), static_cast<int>(WindowExit::ScreenshotFailed));
}

}  // namespace
}  // namespace kiln
