#pragma once

#include <optional>

#include "kiln/core/Math.h"

namespace kiln {
class Button;
class World;
}  // namespace kiln

/// `ScreenTap`: how the bots press a panel's button — a finger put down on the button's place
/// on the screen and lifted on the next frame, as a person taps it.
class ScreenTap {
public:
    /// Puts a finger down on `button` (nothing when there is no canvas to find it on).
    void Tap(kiln::World& world, const kiln::Button& button);
    /// Lifts the finger of the last tap, if it is still down; called once a frame.
    void Lift(kiln::World& world);

private:
    std::optional<kiln::Vec2> held;
    int fingerId = 9000;
};
