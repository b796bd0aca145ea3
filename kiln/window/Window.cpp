/*
 * Opens the desktop window with its OpenGL 3.3 context through SDL and turns SDL's events into
 * calls on `Input`, `Screen`, `RenderSystem` and `World`. Open builds the shared state in `Impl`;
 * after that, each Poll reads the sizes again and drains the event queue through Handle, which
 * offers input to the overlay before the game gets it. Losing the focus or being minimised pauses,
 * and WaitWhilePaused then keeps handling events until the pause ends or the game is to stop.
 * Positions are handed on in drawable pixels with y up, so they depend on sizes that were
 * refreshed beforehand.
 */
#include "kiln/window/Window.h"
#include "kiln/window/WindowOverlay.h"

#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/window/SystemWindowSize.h"

#include <SDL.h>

namespace kiln {
namespace {

// Letters, 1 to 9 and F1 to F12 are mapped by offset, so `Key` must keep each of these runs
// unbroken and in SDL's order: SDL_SCANCODE_C is two past A and becomes the key two past Key::A.
// Scancodes name a key's place on the keyboard, not the letter its layout prints there.
Key KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, outside the run from 1, so it needs its own case.
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        default: return Key::None;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3; the game has left 0, right 1, middle 2. Any
// other button gives -1, which Handle drops.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

struct Window::Impl {
    World* world = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    bool paused = false;
    // Set only when the overlay's own Open succeeded, so a non-null pointer means an opened
    // overlay.
    WindowOverlay* overlay = nullptr;

    // Undoes Open in reverse, since the context belongs to the window and the window to the video
    // subsystem. Each part is tested because Open may fail halfway and leave the later ones unset.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // The window's size in points and its drawable's in pixels, asked once per poll (and
    // after a size change), so that events and the frame use the same answer.
    int pointsW = 1, pointsH = 1, pixelsW = 1, pixelsH = 1;

    /// Asks the sizes again and passes the drawable's on to `Screen`. Where the window system
    /// can be asked (X11), its answer wins over SDL's, which can be stale (see
    /// SystemWindowSize.h); X11 has no point scaling, so both sizes are that one then.
    void RefreshSizes() {
        if (detail::SystemWindowSize(window, pixelsW, pixelsH)) {
            pointsW = pixelsW;
            pointsH = pixelsH;
        } else {
            // Points and pixels differ on a high-DPI display: mouse events come in points, while
            // drawing needs pixels.
            SDL_GetWindowSize(window, &pointsW, &pointsH);
            SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
        }
        world->Service<Screen>().SetSize(pixelsW, pixelsH);
    }

    /// Window points to drawable pixels, y up from the bottom.
    Vec2 ToScreen(int x, int y) const {
        // With 800 x 600 points shown on 1600 x 1200 pixels both factors are 2, so the point (100,
        // 50) becomes (200, 1100). The lower bound of 1 keeps a window of no size from dividing by
        // zero.
        float sx = static_cast<float>(pixelsW) / static_cast<float>(std::max(pointsW, 1));
        float sy = static_cast<float>(pixelsH) / static_cast<float>(std::max(pointsH, 1));
        return {static_cast<float>(x) * sx, static_cast<float>(pixelsH) - static_cast<float>(y) * sy};
    }

    // Does nothing when the state is unchanged, so a minimise that also loses the focus gives one
    // notice. The input is let go before the world is told, so whoever hears the notice finds no
    // key still held.
    void SetPaused(bool on, Input& input) {
        if (paused == on) return;
        paused = on;
        // No key-up or button-up reaches an unfocused window: let go of everything now.
        if (on) input.ReleaseAll();
        world->NotifyPause(on);
    }

    // `self` is passed in because `Impl` has no pointer back to its window, and F11 needs the
    // window's SetFullscreen.
    void Handle(const SDL_Event& e, Input& input, Window& self);
};

Window::Window() : impl(std::make_unique<Impl>()) {}

// Defaulted here, not in the header, because destroying the unique_ptr needs the complete `Impl`.
Window::~Window() = default;

// On failure returns null with the reason in `error`; dropping `w` then releases whatever had been
// made so far.
std::unique_ptr<Window> Window::Open(World& world, const WindowSettings& settings, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    Impl& g = *w->impl;
    g.world = &world;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL can't start its video: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after the start succeeded, so that the destructor's quit matches it.
    g.sdlStarted = true;
    // SDL takes these attributes into account when it creates the window and context, so they must
    // be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (!g.window) {
        error = std::string("SDL can't open a ") + std::to_string(settings.width) + " x " +
                std::to_string(settings.height) + " window: " + SDL_GetError();
        return nullptr;
    }
    g.context = SDL_GL_CreateContext(g.window);
    if (!g.context) {
        error = std::string("SDL can't make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(g.window, g.context);
    // The loop paces frames itself (to the game's target frame rate).
    SDL_GL_SetSwapInterval(0);
    // Gives `Screen` its size before the first poll; this needs `world` and `window` to be set
    // already.
    g.RefreshSizes();
    world.Service<Screen>().SetFullscreen(settings.fullscreen);
    return w;
}

void Window::Poll(Input& input) {
    Impl& g = *impl;
    // Some size changes come with no event, or with a wrong one (fullscreen with no window
    // manager to grant it): the size is asked every frame, so the viewport always matches
    // what is shown.
    g.RefreshSizes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) g.Handle(e, input, *this);
}

// Blocks in place of the frame loop. Each wait lasts at most 100 ms, so a quit or `stopRequested`
// (which may be empty) is noticed within about a tenth of a second even when no event comes. The
// event that ends the pause ends the loop too, and later ones stay queued for the next Poll.
void Window::WaitWhilePaused(Input& input, const std::function<bool()>& stopRequested) {
    Impl& g = *impl;
    SDL_Event e;
    while (g.paused && !g.world->QuitRequested() && !(stopRequested && stopRequested()))
        if (SDL_WaitEventTimeout(&e, 100)) g.Handle(e, input, *this);
    g.RefreshSizes();
}

// The old overlay is closed before the new one opens, even if both are the same. Null, or an
// overlay that fails to open, leaves none, and the game gets all the input.
void Window::SetOverlay(WindowOverlay* overlay) {
    Impl& g = *impl;
    if (g.overlay) g.overlay->Close();
    g.overlay = overlay && overlay->Open(g.window, g.context) ? overlay : nullptr;
}

bool Window::Paused() const {
    return impl->paused;
}

void Window::Impl::Handle(const SDL_Event& e, Input& input, Window& self) {
    Impl& g = *this;
    // While paused only the window's own events count: keys, buttons and touches of an
    // unfocused or minimised window are not the player's.
    const bool deviceEvent = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_MOUSEMOTION ||
                             e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                             e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP;
    if (g.paused && deviceEvent) return;
    // The overlay sees typed text and the wheel too (its text boxes, its lists).
    const bool overlayEvent = deviceEvent || e.type == SDL_TEXTINPUT || e.type == SDL_MOUSEWHEEL;
    // An event the overlay takes goes no further, so the game doesn't see it and F3 or F11 has no
    // effect then.
    if (g.overlay && !g.paused && overlayEvent && g.overlay->HandleEvent(&e)) return;
    switch (e.type) {
        case SDL_QUIT: g.world->RequestQuit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: g.world->RequestQuit(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: g.SetPaused(true, input); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: g.SetPaused(false, input); break;
                case SDL_WINDOWEVENT_LEAVE: input.ForgetPointer(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: g.RefreshSizes(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            Key k = KeyOf(e.key.keysym.scancode);
            // Repeated key-downs are passed on as well; only the toggles below ignore them, or
            // holding F11 would flip the window back and forth.
            if (k != Key::None) input.SetKey(k, down);
            if (down && !e.key.repeat) {
                if (k == Key::F11) self.SetFullscreen(!self.Fullscreen());
                if (k == Key::F3) {
                    RenderSystem& render = g.world->Service<RenderSystem>();
                    render.SetStatsVisible(!render.StatsVisible());
                }
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // Touches also arrive as mouse events; they are fingers already.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.SetMousePosition(g.ToScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                // The position goes first, so that the button change is seen at the place where it
                // happened.
                input.SetMousePosition(g.ToScreen(e.button.x, e.button.y));
                int button = MouseButtonIndex(e.button.button);
                if (button >= 0) input.SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Screen& screen = g.world->Service<Screen>();
            // SDL gives finger positions as fractions of the window, y down from the top, so they
            // scale by the screen's size without ToScreen: a y of 0.25 on 1200 pixels becomes 900
            // from the bottom.
            Vec2 at{e.tfinger.x * static_cast<float>(screen.Width()),
                    (1.0f - e.tfinger.y) * static_cast<float>(screen.Height())};
            auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input.TouchDown(id, at);
            else if (e.type == SDL_FINGERMOTION)
                input.TouchMove(id, at);
            else
                input.TouchUp(id, at);
            break;
        }
        default: break;
    }
}

// With the swap interval at 0 this doesn't wait for the display's refresh.
void Window::Swap() {
    SDL_GL_SwapWindow(impl->window);
}

// The size as of the last refresh, so it stays the same through a frame unless a size event or a
// fullscreen switch asks again.
int Window::DrawableWidth() const {
    return impl->pixelsW;
}

int Window::DrawableHeight() const {
    return impl->pixelsH;
}

// When SDL refuses, `Screen` keeps its old fullscreen state. On success the sizes are read again
// at once, without waiting for the next poll.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("The window can't switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    impl->world->Service<Screen>().SetFullscreen(on);
    impl->RefreshSizes();
}

// Asks SDL's window flags, not what `Screen` was told.
bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL gives null when no video driver is running, and a std::string can't be made from null.
    return d ? d : "";
}

}  // namespace kiln
