#include "kiln/input/Input.h"

#include "kiln/input/FingerEvents.h"
#include "kiln/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace kiln {

// Asking for the keyboard and screen here makes them before this object is complete, so as World
// services they are destroyed after it and the references stay good.
Input::Input(World& w) : world(w), keyboard(w.Service<Keyboard>()), screen(w.Service<Screen>()) {
    world.AddSystem(*this);
}

Input::~Input() {
    world.RemoveSystem(*this);
}

// Only a change from released to held counts as a press, so repeated held reports add none. The
// press bit outlives a release, which lets OnInput see a click shorter than a frame.
void Input::SetMouseButton(int button, bool held) {
    if (button < 0 || button >= 8) return;
    unsigned bit = 1u << button;
    if (held && !(mouseHeld & bit)) mousePressedSince |= bit;
    mouseHeld = held ? (mouseHeld | bit) : (mouseHeld & ~bit);
}

// Fingers already in the list are not touched here; the next OnInput finds their button or touch
// released and reports them up.
void Input::ReleaseAll() {
    keyboard.ReleaseAll();
    mouseHeld = 0;
    mousePressedSince = 0;
    // A touch no finger has reported yet is dropped, not reported as a tap.
    std::erase_if(touches, [](const Touch& t) { return !t.reported; });
    for (Touch& t : touches) t.held = false;
}

void Input::TouchDown(std::int64_t touchId, Vec2 position) {
    SeePointer(position);
    for (Touch& t : touches)
        if (t.id == touchId && t.held) {
            t.position = position;  // a repeated down is a move
            return;
        }
    // An id whose earlier touch has lifted but is still listed gets a second entry, so the old
    // finger can end and a new one start.
    touches.push_back({touchId, position, true, false});
}

void Input::TouchMove(std::int64_t touchId, Vec2 position) {
    SeePointer(position);
    for (Touch& t : touches)
        if (t.id == touchId && t.held) t.position = position;
}

void Input::TouchUp(std::int64_t touchId, Vec2 position) {
    SeePointer(position);
    for (Touch& t : touches)
        if (t.id == touchId && t.held) {
            t.position = position;
            // The entry stays listed, because OnInput still has to lift its finger, or first start
            // one for a tap.
            t.held = false;
        }
}

float Input::ScalingFactor() const {
    float shortSide = static_cast<float>(std::min(screen.Width(), screen.Height()));
    // A short side twice the reference gives 0.5 units per pixel. The lower bound of 1 avoids
    // dividing by zero while the screen has no size.
    return referenceShortSide / std::max(shortSide, 1.0f);
}

Vec2 Input::PointerPosition() const {
    for (const Finger& f : fingers)
        if (!f.IsMouse()) return f.screenPosition;
    return lastPointerPosition;
}

bool Input::PrimaryHeld() const {
    if (mouseHeld & 1u) return true;
    return std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) { return !f.IsMouse() && !f.up; });
}

bool Input::MouseButtonHeld(int button) const {
    return button >= 0 && button < 8 && (mouseHeld >> button) & 1u;
}

Vec2 Input::SteeringVector() const {
    auto held = [&](Key a, Key b) { return keyboard.IsHeld(a) || keyboard.IsHeld(b); };
    Vec2 v{0, 0};
    if (held(Key::D, Key::Right)) v.x += 1;
    if (held(Key::A, Key::Left)) v.x -= 1;
    if (held(Key::W, Key::Up)) v.y += 1;
    if (held(Key::S, Key::Down)) v.y -= 1;
    float len = glm::length(v);
    // Diagonals are no faster than straight lines: D and W give about (0.71, 0.71). Opposite keys
    // cancel, and the zero vector is returned undivided.
    return len > 0 ? v / len : v;
}

int Input::FreeTouchIndex() const {
    // n fingers leave one of 0..n free: mark the taken ones, then take the first unmarked.
    std::vector<bool> taken(fingers.size() + 1, false);
    for (const Finger& f : fingers)
        if (f.index >= 0 && static_cast<std::size_t>(f.index) < taken.size())
            taken[static_cast<std::size_t>(f.index)] = true;
    return static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
}

void Input::Deliver(Finger& f, Report what, const std::vector<FingerEvents*>& components) {
    Event<Finger&>& own = what == Report::Down     ? onFingerDown
                          : what == Report::Update ? onFingerUpdate
                                                   : onFingerUp;
    own.Invoke(f);
    for (FingerEvents* c : components) {
        // An earlier handler may have switched this one off.
        if (!c->IsActiveAndEnabled() || !c->Wants(f)) continue;
        (what == Report::Down     ? c->onFingerDown
         : what == Report::Update ? c->onFingerUpdate
                                  : c->onFingerUp)
            .Invoke(f);
    }
}

void Input::OnInput() {
    // Polled first, so what the source feeds in counts in this same step.
    if (source) source->Poll(*this);
    keyboard.BeginFrame();

    float dt = world.GetClock().UnscaledDeltaTime();
    float scale = ScalingFactor();

    // Fingers that lifted in the last frame are gone now.
    std::erase_if(fingers, [](const Finger& f) { return f.up; });

    for (Finger& f : fingers) {
        f.down = false;
        // Must precede the position updates below, or the movement since the last frame would be
        // lost.
        f.lastScreenPosition = f.screenPosition;
        f.age += dt;
        f.scalingFactor = scale;
    }

    auto startFinger = [&](int index, std::int64_t touchId, Vec2 at) {
        Finger f;
        f.index = index;
        f.touchId = touchId;
        f.screenPosition = f.lastScreenPosition = f.startScreenPosition = at;
        f.scalingFactor = scale;
        f.down = true;
        f.startedOverGui = uiHitTest && uiHitTest(at);
        fingers.push_back(f);
    };

    // The mouse finger. A press since the last step while the finger is still there means the
    // button was released and pressed again in between: lift now and start anew next step.
    bool held = mouseHeld & 1u, pressedSince = mousePressedSince & 1u;
    bool carryPress = false;
    auto mouse = std::find_if(fingers.begin(), fingers.end(), [](const Finger& f) { return f.IsMouse(); });
    if (mouse != fingers.end()) {
        mouse->screenPosition = mousePosition;
        if (pressedSince) {
            mouse->up = true;
            carryPress = true;
        } else if (!held) {
            mouse->up = true;
        }
    } else if (held || pressedSince) {
        startFinger(Finger::MouseIndex, -1, mousePosition);
    }
    // A carried press finds no mouse finger next step, since the lifted one is erased by then, and
    // so starts a new one even if the button is already up.
    mousePressedSince = carryPress ? 1u : 0u;

    // Touch fingers.
    for (Touch& t : touches) {
        // Searched anew for each touch, because startFinger may reallocate the vector. Skipping
        // lifted fingers lets a reused id start a fresh one.
        auto f = std::find_if(fingers.begin(), fingers.end(),
                              [&](const Finger& g) { return !g.IsMouse() && g.touchId == t.id && !g.up; });
        if (f != fingers.end()) {
            f->screenPosition = t.position;
            if (!t.held) f->up = true;
        } else if (!t.reported) {
            startFinger(FreeTouchIndex(), t.id, t.position);
            t.reported = true;
        }
    }
    // A touch is forgotten once its finger has been told it lifted (or is about to be).
    std::erase_if(touches, [&](const Touch& t) {
        if (t.held) return false;
        // A tap's finger has only just started here, so its touch is kept for another step to lift
        // it.
        return std::none_of(fingers.begin(), fingers.end(),
                            [&](const Finger& g) { return g.touchId == t.id && !g.up && !g.IsMouse(); });
    });

    // Gathered once per step: a component enabled by a handler gets its first reports next frame.
    std::vector<FingerEvents*> components = world.FindAll<FingerEvents>();
    // Reports may not add fingers (feeding only touches the device state), so the list holds.
    for (std::size_t i = 0; i < fingers.size(); ++i) {
        Finger& f = fingers[i];
        if (f.up) {
            Deliver(f, Report::Up, components);
            continue;
        }
        // A new finger gets Down and then Update in the same frame, while a lifted one gets Up
        // alone.
        if (f.down) Deliver(f, Report::Down, components);
        Deliver(f, Report::Update, components);
    }
}

}  // namespace kiln
