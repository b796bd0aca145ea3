#pragma once
/// The size of a window as the window system itself has it, for the few cases in which SDL's
/// own idea is wrong: on X with no window manager, a fullscreen switch that nobody grants
/// leaves the window as it was while SDL reports the display's size, before and after.
/// Private to kiln/window; kept apart because the X headers' macros clash with kiln's names.

struct SDL_Window;

namespace kiln::detail {

/// The window's size in pixels from the window system (X11); false when that can't be asked
/// (another video driver, or built without X), and the caller keeps SDL's answer.
bool SystemWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace kiln::detail
