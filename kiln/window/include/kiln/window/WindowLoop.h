#pragma once
/// The windowed run: opens the window, wires it to the World (input source, screen size, the
/// OpenGL back-end of the render system) and runs frames until the window is closed, the game
/// asks to quit, or the frame limit is reached. Then the World gets the quit notice, and the
/// window is torn down (the World stays usable, headless). With `sound`, the sound card is
/// opened for the World's `Audio` for the run; without one the run is silent.
///
/// Frames run in real time, paced to `World::TargetFrameRate()` (60 when the game sets none),
/// each frame's step being the real time since the last. With `fixedStep`, each frame advances
/// one 1/60 s step and nothing waits, so a screenshot run is repeatable and quick. While the
/// window has lost focus or is minimised no frame runs (see `Window::WaitWhilePaused`).

#include <filesystem>
#include <functional>
#include <string>

namespace kiln {

class World;
class WindowOverlay;

struct WindowOptions {
    int width = 540;  ///< window size in screen points
    int height = 960;
    int frames = 0;  ///< frames to run; 0: until closed or quit
    std::filesystem::path screenshot;  ///< PNG of the last frame (when `frames` ends the run)
    bool fullscreen = false;
    bool fixedStep = false;
    bool sound = false;  ///< play the game's sound through the sound card (when there is one)
    /// Polled before each frame: true ends the run like closing the window.
    std::function<bool()> stopRequested;
    std::filesystem::path contentFolder = "content";  ///< where sprite images are found
    std::string title = "Brickworks";
    /// Called before each frame with the step the loop chose; it may change the step (a replay
    /// plays its recorded steps) and ends the run by returning false.
    std::function<bool(float& step)> beforeFrame;
    /// Drawn over each frame and handed device events first (the inspector); none: nothing.
    WindowOverlay* overlay = nullptr;
};

/// Exit codes of `RunWindowed`.
enum class WindowExit { Ok = 0, NoWindow = 1, NoRenderer = 2, ScreenshotFailed = 3 };

/// Runs the World in a window; returns a `WindowExit` value as an int. Failures are logged with
/// what went wrong.
int RunWindowed(World& world, const WindowOptions& options);

/// Whether there is a display to open a window on: an X or Wayland display, or a video driver
/// chosen on purpose with SDL_VIDEODRIVER (such as "offscreen" for CI). Without one SDL would
/// quietly fall back to an invisible offscreen window.
bool HasDisplay();

}  // namespace kiln
