#pragma once
/// `WindowOverlay`: a tool drawn over the game in the window (the inspector). The window hands
/// it every device event first and calls it after the frame's picture is drawn, before it is
/// shown. SDL's and GL's own types stay out of this header: the overlay's module knows them.
/// In the browser there is no SDL: `Open` gets two nullptrs (the canvas's WebGL context is
/// current) and `HandleEvent` a `BrowserOverlayEvent`.

namespace kiln {

class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;
    /// The window is open: `sdlWindow` is its `SDL_Window*`, `glContext` its `SDL_GLContext`.
    /// False (the reason logged) when the overlay can't run; it is then not called again.
    virtual bool Open(void* sdlWindow, void* glContext) = 0;
    /// Before the window closes, with its GL context still current.
    virtual void Close() = 0;
    /// One `SDL_Event` (in the browser a `BrowserOverlayEvent`); true when the overlay took it,
    /// so the game doesn't see it.
    virtual bool HandleEvent(const void* sdlEvent) = 0;
    /// After the frame's render, into the window's default framebuffer.
    virtual void Draw() = 0;
};

}  // namespace kiln
