#pragma once
/// `Screen`: the size of the surface the game draws on and takes pointers from, in pixels.
/// One per World (`world.Service<Screen>()`). The window sets it when it opens and whenever it
/// is resized; headless runs and tests keep the default portrait 540 × 960 or set their own.
/// Screen points have their origin at the bottom-left corner, x right, y up, in pixels.

#include "kiln/core/World.h"

namespace kiln {

class Screen : public WorldService {
public:
    explicit Screen(World&) {}

    int Width() const { return width; }
    int Height() const { return height; }
    /// Width / height; never zero or infinite (a 0-sized window counts as 1 pixel).
    float Aspect() const;
    /// Sets the size; values below 1 are taken as 1 (a minimised window reports 0).
    void SetSize(int widthPixels, int heightPixels);
    /// Grows each time the size changes, so layout caches can tell.
    std::uint64_t Version() const { return version; }

    bool Fullscreen() const { return fullscreen; }
    /// The window reflects what it did; the game may read it, asking for it is the window's job.
    void SetFullscreen(bool on) { fullscreen = on; }

private:
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::uint64_t version = 0;
};

}  // namespace kiln
