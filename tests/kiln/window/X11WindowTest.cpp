// The window on a real X server with no window manager (an Xvfb of the test's own): a
// fullscreen switch that nobody grants leaves the window as it was, and the game must go on
// drawing to the size that is shown, not to the display's size that SDL then reports.

#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/Camera.h"
#include "kiln/render/ImageFile.h"
#include "kiln/window/WindowLoop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kiln {
namespace {

/// Presses F11 in frames 2 and 6 and notes the screen size in every frame.
class FullscreenPresser : public Component {
    KILN_OBJECT(FullscreenPresser, Component)
public:
    std::vector<std::pair<int, int>> sizes;

protected:
    void Update() override {
        const Screen& screen = GetWorld().Service<Screen>();
        sizes.emplace_back(screen.Width(), screen.Height());
        std::int64_t frame = GetWorld().GetClock().FrameCount();
        if (frame != 2 && frame != 6) return;
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&k);
    }
};

class X11Window : public ::testing::Test {
protected:
    void SetUp() override {
        const char* xvfb = "/usr/bin/Xvfb";
        if (::access(xvfb, X_OK) != 0) GTEST_SKIP() << "no Xvfb at " << xvfb;
        // Xvfb picks a free display itself and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        server = ::fork();
        ASSERT_GE(server, 0);
        if (server == 0) {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            ::execl(xvfb, xvfb, "-displayfd", fd.c_str(), "-screen", "0", "1080x1920x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        shot =
            std::filesystem::path(::testing::TempDir()) / ("kiln-x11-" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override {
        if (server > 0) {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
        std::filesystem::remove(shot);
    }

    pid_t server = -1;
    std::filesystem::path shot;
    World world;
};

TEST_F(X11Window, AFullscreenSwitchNobodyGrantsKeepsDrawingToTheWindowsSize) {
    SceneObject& camera = world.CreateObject("Camera");
    camera.AddComponent<Camera>().main = true;
    FullscreenPresser& presser = world.CreateObject("Presser").AddComponent<FullscreenPresser>();
    WindowOptions options;
    options.frames = 10;
    options.fixedStep = true;
    options.screenshot = shot;
    ASSERT_EQ(RunWindowed(world, options), static_cast<int>(WindowExit::Ok));

    // On and off again: the window stayed 540 × 960 throughout, and so did the frame.
    ASSERT_EQ(presser.sizes.size(), 10u);
    for (std::size_t i = 0; i < presser.sizes.size(); ++i) {
        EXPECT_EQ(presser.sizes[i].first, 540) << "frame " << i + 1;
        EXPECT_EQ(presser.sizes[i].second, 960) << "frame " << i + 1;
    }
    std::string error;
    auto picture = ReadImageFile(shot, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 540);
    EXPECT_EQ(picture->height, 960);
}

}  // namespace
}  // namespace kiln
