#include "kiln/window/BrowserWindow.h"
#include "kiln/window/BrowserOverlayEvent.h"
#include "kiln/window/WindowOverlay.h"

#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/window/BrowserKeyCode.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <variant>
#include <vector>

namespace kiln {
namespace {

constexpr const char* Canvas = "#canvas";

// What the browser reported between two polls, in CSS pixels from the canvas's top-left corner.
struct TouchEvent {
    enum class Phase { Down, Move, Up } phase;
    std::int64_t id;
    double x, y;
};
struct MouseEvent {
    enum class Phase { Down, Move, Up, Leave } phase;
    int button;
    double x, y;
};
struct KeyEvent {
    Key key;
    bool down;
    char text[8];  ///< the character typed, for an overlay's text boxes
};
using BrowserEvent = std::variant<TouchEvent, MouseEvent, KeyEvent>;

}  // namespace

struct BrowserWindow::Impl {
    World* world = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::vector<BrowserEvent> queued;
    bool paused = false;  ///< hidden or out of focus
    bool hidden = false;  ///< the page is not shown (another tab, the phone locked)
    bool blurred = false;  ///< the page is shown but has lost the focus (another window on top)
    bool resumed = false;  ///< shown and focused again since the loop last asked
    bool contextLost = false, contextRestored = false;  ///< since the loop last asked
    float renderScale = 0;  ///< 0: the device's pixel ratio
    double cssW = 1, cssH = 1;
    int pixelsW = 1, pixelsH = 1;

    ~Impl() {
        emscripten_html5_remove_all_event_listeners();
        if (context) emscripten_webgl_destroy_context(context);
    }

    /// The canvas fills the page (index.html's style): its drawing buffer follows its shown size
    /// times the render scale (the device's pixel ratio unless set), so a rotated phone or a
    /// resized window draws at the scale the loop chose.
    void RefreshSizes() {
        emscripten_get_element_css_size(Canvas, &cssW, &cssH);
        cssW = std::max(cssW, 1.0);
        cssH = std::max(cssH, 1.0);
        double ratio = renderScale > 0 ? renderScale : emscripten_get_device_pixel_ratio();
        int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
        int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
        if (w != pixelsW || h != pixelsH) {
            emscripten_set_canvas_element_size(Canvas, w, h);
            pixelsW = w;
            pixelsH = h;
        }
        world->Service<Screen>().SetSize(pixelsW, pixelsH);
    }

    /// CSS pixels from the top-left to drawable pixels, y up from the bottom.
    Vec2 ToScreen(double x, double y) const {
        return {static_cast<float>(x * pixelsW / cssW), static_cast<float>(pixelsH - y * pixelsH / cssH)};
    }

    void Feed(const BrowserEvent& event, Input& input);
    /// Hands an event to the overlay first; true when it took it.
    bool ToOverlay(const BrowserEvent& event);
    WindowOverlay* overlay = nullptr;

    /// Runs at once when the browser reports it, between frames: a hidden page gets no animation
    /// frames, and the game must hear of it (and save) before the browser may drop the page.
    void SetPaused(bool on) {
        if (paused == on) return;
        paused = on;
        // No key-up or touch-end reaches a hidden page: let go of everything now.
        if (on) {
            queued.clear();
            world->Service<Input>().ReleaseAll();
        } else {
            resumed = true;
        }
        world->NotifyPause(on);
    }
};

namespace {

BrowserWindow::Impl& Of(void* userData) {
    return *static_cast<BrowserWindow::Impl*>(userData);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    // Events of a hidden page are not the player's.
    if (Of(userData).paused) return EM_FALSE;
    TouchEvent::Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchEvent::Phase::Down
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchEvent::Phase::Move
                                                                   : TouchEvent::Phase::Up;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Of(userData).queued.push_back(TouchEvent{phase, static_cast<std::int64_t>(t.identifier),
                                                 static_cast<double>(t.targetX),
                                                 static_cast<double>(t.targetY)});
    }
    // Handled: the browser neither scrolls nor zooms the page, nor makes mouse events of it.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
    if (Of(userData).paused) return EM_FALSE;
    MouseEvent::Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN    ? MouseEvent::Phase::Down
                              : type == EMSCRIPTEN_EVENT_MOUSEUP    ? MouseEvent::Phase::Up
                              : type == EMSCRIPTEN_EVENT_MOUSELEAVE ? MouseEvent::Phase::Leave
                                                                    : MouseEvent::Phase::Move;
    // The browser numbers buttons left 0, middle 1, right 2; the game left 0, right 1, middle 2.
    int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    Of(userData).queued.push_back(
        MouseEvent{phase, button, static_cast<double>(e->targetX), static_cast<double>(e->targetY)});
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* userData) {
    Key key = KeyOfBrowserCode(e->code);
    KeyEvent k{key, type == EMSCRIPTEN_EVENT_KEYDOWN, {}};
    // A key that types one character names it in `key` ("a", "7", "."); others name themselves.
    // What it types matters only to an overlay's text boxes.
    if (Of(userData).overlay && std::strlen(e->key) < sizeof(k.text) &&
        ((e->key[0] & 0x80) != 0 || std::strlen(e->key) == 1))
        std::strcpy(k.text, e->key);
    // Keys the game has no use for stay the browser's (F5 reloads, F11 goes fullscreen, F12
    // opens its tools); the others don't scroll the page.
    if ((key == Key::None && k.text[0] == 0) || key == Key::F5 || key == Key::F11 || key == Key::F12 ||
        Of(userData).paused)
        return EM_FALSE;
    Of(userData).queued.push_back(k);
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    BrowserWindow::Impl& g = Of(userData);
    g.hidden = e->hidden != 0;
    g.SetPaused(g.hidden || g.blurred);
    return EM_FALSE;
}

// Losing the focus pauses as on the desktop; only a change counts, since a page may start
// without the focus (opened in the background, or headless) and is played all the same.
EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* userData) {
    BrowserWindow::Impl& g = Of(userData);
    g.blurred = type == EMSCRIPTEN_EVENT_BLUR;
    g.SetPaused(g.hidden || g.blurred);
    return EM_FALSE;
}

// Handling the loss (the browser's default is to give the context up for good) is what lets
// the browser restore it later.
EM_BOOL OnContextLost(int, const void*, void* userData) {
    Of(userData).contextLost = true;
    Of(userData).contextRestored = false;
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* userData) {
    BrowserWindow::Impl& g = Of(userData);
    g.contextRestored = true;
    emscripten_webgl_make_context_current(g.context);
    return EM_TRUE;
}

}  // namespace

bool BrowserWindow::Impl::ToOverlay(const BrowserEvent& event) {
    if (!overlay) return false;
    BrowserOverlayEvent o;
    auto place = [&](double x, double y) {
        Vec2 at = ToScreen(x, y);
        o.x = at.x;
        o.y = static_cast<float>(pixelsH) - at.y;
    };
    if (const auto* t = std::get_if<TouchEvent>(&event)) {
        o.kind = t->phase == TouchEvent::Phase::Down   ? BrowserOverlayEvent::Kind::PointerDown
                 : t->phase == TouchEvent::Phase::Move ? BrowserOverlayEvent::Kind::PointerMove
                                                       : BrowserOverlayEvent::Kind::PointerUp;
        o.touch = true;
        place(t->x, t->y);
    } else if (const auto* m = std::get_if<MouseEvent>(&event)) {
        o.kind = m->phase == MouseEvent::Phase::Down   ? BrowserOverlayEvent::Kind::PointerDown
                 : m->phase == MouseEvent::Phase::Up   ? BrowserOverlayEvent::Kind::PointerUp
                 : m->phase == MouseEvent::Phase::Move ? BrowserOverlayEvent::Kind::PointerMove
                                                       : BrowserOverlayEvent::Kind::PointerLeave;
        if (m->button > 0) return false;  // only the left button is the overlay's
        place(m->x, m->y);
    } else if (const auto* k = std::get_if<KeyEvent>(&event)) {
        o.kind = k->down ? BrowserOverlayEvent::Kind::KeyDown : BrowserOverlayEvent::Kind::KeyUp;
        o.key = k->key;
        std::memcpy(o.text, k->text, sizeof(o.text));
    }
    return overlay->HandleEvent(&o);
}

void BrowserWindow::Impl::Feed(const BrowserEvent& event, Input& input) {
    if (ToOverlay(event)) return;
    if (const auto* t = std::get_if<TouchEvent>(&event)) {
        Vec2 at = ToScreen(t->x, t->y);
        switch (t->phase) {
            case TouchEvent::Phase::Down: input.TouchDown(t->id, at); break;
            case TouchEvent::Phase::Move: input.TouchMove(t->id, at); break;
            case TouchEvent::Phase::Up: input.TouchUp(t->id, at); break;
        }
    } else if (const auto* m = std::get_if<MouseEvent>(&event)) {
        if (m->phase == MouseEvent::Phase::Leave) {
            input.ForgetPointer();
            return;
        }
        input.SetMousePosition(ToScreen(m->x, m->y));
        if (m->button >= 0 && m->phase != MouseEvent::Phase::Move)
            input.SetMouseButton(m->button, m->phase == MouseEvent::Phase::Down);
    } else if (const auto* k = std::get_if<KeyEvent>(&event)) {
        // Held keys repeat their key-down; only the first counts for the F3 toggle.
        if (k->key == Key::F3 && k->down && !input.KeyHeld(Key::F3)) {
            RenderSystem& render = world->Service<RenderSystem>();
            render.SetStatsVisible(!render.StatsVisible());
        }
        if (k->key != Key::None) input.SetKey(k->key, k->down);
    }
}

BrowserWindow::BrowserWindow() : impl(std::make_unique<Impl>()) {}

BrowserWindow::~BrowserWindow() = default;

std::unique_ptr<BrowserWindow> BrowserWindow::Open(World& world, std::string& error) {
    std::unique_ptr<BrowserWindow> w(new BrowserWindow());
    Impl& g = *w->impl;
    g.world = &world;

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_TRUE;
    g.context = emscripten_webgl_create_context(Canvas, &attributes);
    if (g.context <= 0) {
        error = "the browser gives no WebGL 2 context for the canvas '" + std::string(Canvas) + "' (error " +
                std::to_string(static_cast<long>(g.context)) + ")";
        g.context = 0;
        return nullptr;
    }
    emscripten_webgl_make_context_current(g.context);

    void* self = &g;
    emscripten_set_touchstart_callback(Canvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(Canvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(Canvas, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(Canvas, self, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(Canvas, self, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(Canvas, self, EM_TRUE, OnMouse);
    emscripten_set_mouseleave_callback(Canvas, self, EM_TRUE, OnMouse);
    // A button let go outside the canvas still ends the drag.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnFocus);
    emscripten_set_webglcontextlost_callback(Canvas, self, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(Canvas, self, EM_FALSE, OnContextRestored);

    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden) {
        g.hidden = true;
        g.SetPaused(true);
    }
    g.RefreshSizes();
    return w;
}

void BrowserWindow::Poll(Input& input) {
    Impl& g = *impl;
    g.RefreshSizes();
    for (const BrowserEvent& e : g.queued) g.Feed(e, input);
    g.queued.clear();
}

bool BrowserWindow::Paused() const {
    return impl->paused;
}

bool BrowserWindow::TakeResumed() {
    return std::exchange(impl->resumed, false);
}

int BrowserWindow::DrawableWidth() const {
    return impl->pixelsW;
}

int BrowserWindow::DrawableHeight() const {
    return impl->pixelsH;
}

double BrowserWindow::DevicePixelRatio() const {
    return emscripten_get_device_pixel_ratio();
}

void BrowserWindow::SetRenderScale(float scale) {
    impl->renderScale = scale;
}

float BrowserWindow::RenderScale() const {
    return impl->renderScale > 0 ? impl->renderScale : static_cast<float>(DevicePixelRatio());
}

bool BrowserWindow::TakeContextLost() {
    return std::exchange(impl->contextLost, false);
}

bool BrowserWindow::TakeContextRestored() {
    return std::exchange(impl->contextRestored, false);
}

void BrowserWindow::SetOverlay(WindowOverlay* overlay) {
    impl->overlay = overlay;
}

}  // namespace kiln
