#pragma once
/// `Input`: fingers, pointer and keys of one World (`world.Service<Input>()`), brought up to date
/// in the frame's input step (step 2). The window's poll and headless tests feed it through the
/// same calls (`SetMousePosition`, `SetMouseButton`, `TouchDown`/`TouchMove`/`TouchUp`,
/// `SetKey`); what was fed since the last input step is processed in the next one.
///
/// The mouse acts as one finger while its primary button is held; each touch is a finger.
/// In each input step, fingers are reported in the order they went down: a finger that went down
/// gets `FingerDown` then `FingerUpdate`; one still held gets `FingerUpdate`; one that lifted
/// gets `FingerUp` and is gone. A press and release that both fell between two input steps still
/// reports down (and update) in one frame and up in the next, so quick taps are never lost.
/// Listeners are the service's own events (code) and every active `FingerEvents` component
/// (authored wiring), the components in creation order after the code listeners.

#include "kiln/core/Event.h"
#include "kiln/core/World.h"
#include "kiln/input/Finger.h"
#include "kiln/input/Keyboard.h"

#include <functional>
#include <vector>

namespace kiln {

class Screen;

/// Where device events come from in a windowed run: the window polls its events into `Input`.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Feeds every device event that arrived since the last call (runs inside the input step).
    virtual void Poll(class Input& input) = 0;
};

class Input : public WorldService, public WorldSystem {
public:
    explicit Input(World& world);
    ~Input() override;

    /// Scaled units across the shorter side of the screen (the canvas's reference width on a
    /// portrait screen), so a drag of 100 units is the same share of any screen.
    float referenceShortSide = 1080;

    // ---- feeding (window poll, tests) ----
    void SetSource(InputSource* from) { source = from; }
    void SetMousePosition(Vec2 at) {
        mousePosition = at;
        SeePointer(at);
    }
    /// The mouse left the window: no pointer is over the screen until the next pointer event.
    void ForgetPointer() { pointerSeen = false; }
    /// Button 0 is the primary (left) button.
    void SetMouseButton(int button, bool held);
    void TouchDown(std::int64_t touchId, Vec2 screen);
    void TouchMove(std::int64_t touchId, Vec2 screen);
    void TouchUp(std::int64_t touchId, Vec2 screen);
    void SetKey(Key key, bool held) { keyboard.SetHeld(key, held); }
    /// Lets go of every key, button and touch, as when the window loses focus: what was held
    /// reports going up at the next input step.
    void ReleaseAll();
    /// Tells whether a screen point is over a UI graphic that catches pointers (the UI system
    /// sets it; without one nothing is over the UI).
    void SetUiHitTest(std::function<bool(Vec2)> test) { uiHitTest = std::move(test); }

    // ---- queries (valid after this frame's input step) ----
    const std::vector<Finger>& Fingers() const { return fingers; }
    /// Pixels to resolution-independent units (see `referenceShortSide`).
    float ScalingFactor() const;
    /// The first touch finger's position when there is one, else where the pointer was last
    /// seen (the mouse, or the last touch); the bottom-left corner before any was seen.
    Vec2 PointerPosition() const;
    /// A pointer has been seen on the screen (a mouse event or a touch), and has not left it.
    bool HasPointer() const { return pointerSeen; }
    /// The primary button is held, or (on a touch screen) a finger is down.
    bool PrimaryHeld() const;
    bool MouseButtonHeld(int button) const;
    bool KeyHeld(Key key) const { return keyboard.IsHeld(key); }
    bool KeyWentDown(Key key) const { return keyboard.WentDown(key); }
    /// The desktop steering keys as a joystick: W/Up is +y, S/Down −y, D/Right +x, A/Left −x;
    /// unit length (also on diagonals), zero when none or only opposite keys are held.
    Vec2 SteeringVector() const;

    // ---- code listeners ----
    Event<Finger&> onFingerDown;
    Event<Finger&> onFingerUpdate;
    Event<Finger&> onFingerUp;

    /// The input step: polls the source, then updates fingers and reports them.
    void OnInput() override;

private:
    struct Touch {
        std::int64_t id;
        Vec2 position;
        bool held;  ///< false once lifted; kept until a finger has reported it
        bool reported;  ///< a finger has been made for it
    };
    enum class Report { Down, Update, Up };
    void Deliver(Finger& f, Report what, const std::vector<class FingerEvents*>& components);
    int FreeTouchIndex() const;

    World& world;
    Keyboard& keyboard;
    Screen& screen;
    InputSource* source = nullptr;
    std::function<bool(Vec2)> uiHitTest;

    void SeePointer(Vec2 at) {
        lastPointerPosition = at;
        pointerSeen = true;
    }

    Vec2 mousePosition{0, 0};
    Vec2 lastPointerPosition{0, 0};
    bool pointerSeen = false;
    unsigned mouseHeld = 0;  ///< bit per button
    unsigned mousePressedSince = 0;  ///< went down since the last input step
    std::vector<Touch> touches;
    std::vector<Finger> fingers;
};

}  // namespace kiln
