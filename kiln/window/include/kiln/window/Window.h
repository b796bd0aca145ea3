#pragma once
/// `Window`: the game's desktop window with its OpenGL context, and the source of its input.
/// Its poll (run by `Input` in the frame's input step) turns window events into the game's:
/// pointer, touch and key events into `Input`; the drawable size into `Screen` (asked on every
/// poll); focus loss or minimising into `World::NotifyPause(true)` and getting it back into
/// `NotifyPause(false)`; closing into `World::RequestQuit()`; F11 toggles fullscreen and F3 the
/// frame statistics. While paused, device events are dropped and what was held is let go.

#include "kiln/input/Input.h"

#include <functional>
#include <memory>
#include <string>

namespace kiln {

class WindowOverlay;

class World;

struct WindowSettings {
    int width = 540;  ///< window size in screen points (portrait by default)
    int height = 960;
    bool fullscreen = false;
    std::string title = "Brickworks";
};

class Window : public InputSource {
public:
    /// Opens the window with a current OpenGL 3.3 core context; on failure returns nothing and
    /// says why in `error`. The window keeps `world` and feeds its services.
    static std::unique_ptr<Window> Open(World& world, const WindowSettings& settings, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Poll(Input& input) override;
    /// The window lost focus or was minimised, and has not got it back.
    bool Paused() const;
    /// While paused, waits for the window's events (no frames run) until focus comes back, the
    /// game is asked to quit or `stopRequested` (polled every 0.1 s, if given) says to stop.
    void WaitWhilePaused(Input& input, const std::function<bool()>& stopRequested = nullptr);
    /// Shows the frame drawn into the back buffer.
    void Swap();
    int DrawableWidth() const;
    int DrawableHeight() const;
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    /// Gives `overlay` the window (it is opened at once) and, from now on, every device event
    /// first; none takes it away (closing the one there was).
    void SetOverlay(WindowOverlay* overlay);
    /// SDL's video driver ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace kiln
