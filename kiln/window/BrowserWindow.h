#pragma once
/// `BrowserWindow`: the page's canvas with its WebGL 2 context, and the source of its input, in
/// the web build. The browser calls its handlers between frames; they queue what happened, and
/// its poll (run by `Input` in the frame's input step) feeds it on: touches, mouse and keys into
/// `Input`; the canvas's size in device pixels into `Screen` (asked every poll, so a rotated phone
/// or a resized window draws at full resolution). The page turning hidden, or losing the focus
/// while shown (as a desktop window does), is the pause notice, sent at once between frames
/// (`World::NotifyPause(true)`, held keys and touches let go); shown and focused again ends it.
/// F3 shows the frame statistics, as on the desktop.
///
/// The drawing buffer is the canvas's CSS size times the render scale (drawing-buffer pixels per
/// CSS pixel; the device's pixel ratio until the loop sets another). A lost WebGL context (a GPU
/// reset, memory pressure, a long time in the background) is kept restorable: the loop hears of
/// the loss and of the restore, between frames, and rebuilds what it drew with.

#include "kiln/input/Input.h"

#include <memory>
#include <string>

namespace kiln {

class World;
class WindowOverlay;

class BrowserWindow : public InputSource {
public:
    /// Takes the canvas "#canvas" and makes its WebGL 2 context current; on failure returns
    /// nothing and says why in `error`.
    static std::unique_ptr<BrowserWindow> Open(World& world, std::string& error);
    ~BrowserWindow() override;
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    void Poll(Input& input) override;
    /// The page is hidden (another tab, the phone locked or the browser in the background) or
    /// has lost the focus.
    bool Paused() const;
    /// The pause ended since the last call: the time it lasted is no frame.
    bool TakeResumed();
    int DrawableWidth() const;
    int DrawableHeight() const;
    /// The device's CSS-to-screen pixel ratio (3 on many phones).
    double DevicePixelRatio() const;
    /// Drawing-buffer pixels per CSS pixel from the next poll on.
    void SetRenderScale(float scale);
    float RenderScale() const;

    /// The context was lost since the last call (until restored nothing can be drawn).
    bool TakeContextLost();
    /// The context was restored since the last call: it is current again, empty of everything.
    bool TakeContextRestored();

    /// Hands every pointer and key event to `overlay` first (as `BrowserOverlayEvent`); none:
    /// the game has them all.
    void SetOverlay(WindowOverlay* overlay);

    /// The window's state; named here only so the browser's event handlers can reach it.
    struct Impl;

private:
    BrowserWindow();
    std::unique_ptr<Impl> impl;
};

}  // namespace kiln
