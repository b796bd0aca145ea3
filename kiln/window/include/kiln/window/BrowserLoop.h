#pragma once
/// The browser run: opens the canvas, wires it to the World (input source, screen size, the
/// WebGL 2 back-end of the render system) and hands the frame to the browser, which calls it on
/// each animation frame (about the display's refresh rate; not at all while the page is hidden).
/// Each frame's step is the real time since the last; the time the page was hidden is no game
/// time. Returns at once: the World and everything the loop holds live until the page is closed.

#include <filesystem>
#include <memory>

namespace kiln {

class World;

struct BrowserLoopOptions {
    std::filesystem::path contentFolder = "content";  ///< where sprite images are found
};

/// Starts the World's frames; `owner` holds the World and what it uses (content, registry) and is
/// kept by the loop, as the frames run after `main` has returned. Returns false, with the reason
/// logged, when the canvas or WebGL 2 can't be had.
bool RunInBrowser(World& world, const BrowserLoopOptions& options, std::shared_ptr<void> owner);

}  // namespace kiln
