#pragma once
/// The browser run: opens the canvas, wires it to the World (input source, screen size, the
/// WebGL 2 back-end of the render system) and hands the frame to the browser, which calls it on
/// each animation frame (about the display's refresh rate; not at all while the page is hidden).
/// Each frame's step is the real time since the last; the time the page was hidden is no game
/// time. The WebGL context lost and restored, the renderer is built again and play goes on.
/// Returns at once: the World and everything the loop holds live until the page is closed.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace kiln {

class World;
class WindowOverlay;

struct BrowserLoopOptions {
    /// The render scales a page may fix (drawing-buffer pixels per CSS pixel).
    static constexpr float LowestScale = 0.25f, HighestScale = 4;

    std::filesystem::path contentFolder = "content";  ///< where sprite images are found
    std::filesystem::path fontFile;  ///< empty: the renderer's default font
    /// A fixed render scale; none: it adapts to the frame times (see RenderScale.h), from 0.75
    /// up to the device's pixel ratio (at most 3).
    std::optional<float> fixedScale;
    /// Opened on the canvas's WebGL context, handed pointer and key events first and drawn
    /// after each frame (the inspector of a debug page); none: nothing.
    WindowOverlay* overlay = nullptr;
    /// Called before each frame with the step the loop chose; it may change it (the inspector's
    /// pause, step and time scale).
    std::function<void(float& step)> beforeFrame;
};

/// Starts the World's frames; `owner` holds the World and what it uses (content, registry) and is
/// kept by the loop, as the frames run after `main` has returned. Returns false, with the reason
/// logged, when the canvas or WebGL 2 can't be had.
bool RunInBrowser(World& world, const BrowserLoopOptions& options, std::shared_ptr<void> owner);

}  // namespace kiln
