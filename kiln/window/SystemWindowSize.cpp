/*
 * Asks Xlib for the geometry of the X11 window behind an SDL window, and returns false with the
 * outputs untouched wherever that can't be done.
 */
#include "kiln/window/SystemWindowSize.h"

#include <SDL.h>
#include <SDL_syswm.h>  // with SDL's X11 driver, this brings Xlib

namespace kiln::detail {

bool SystemWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(KILN_HAVE_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before it fills info, so it has to be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace kiln::detail
