#pragma once
/// Which keys are held down. The window feeds it from its key events; headless runs and tests
/// set keys directly. One per World (`world.Service<Keyboard>()`). A key pressed between two
/// input steps (by the window's poll or by a test before the frame) counts as having gone down
/// in the frame whose input step comes next.

#include "kiln/core/World.h"

#include <bitset>
#include <string_view>

namespace kiln {

// clang-format off
enum class Key {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down, Space, Return, Escape, Tab, Backspace, LeftShift, RightShift,
    LeftControl, RightControl, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

class Keyboard : public WorldService {
public:
    explicit Keyboard(World&) {}

    bool IsHeld(Key k) const { return held.test(static_cast<std::size_t>(k)); }
    /// Went down since the previous frame's input step (true for the whole current frame).
    bool WentDown(Key k) const { return down.test(static_cast<std::size_t>(k)); }
    void SetHeld(Key k, bool isHeld) {
        auto i = static_cast<std::size_t>(k);
        if (isHeld && !held.test(i)) pendingDown.set(i);
        held.set(i, isHeld);
    }
    /// Lets go of every key, as when the window loses focus (no key-up will come for them).
    void ReleaseAll() {
        held.reset();
        pendingDown.reset();
    }
    /// Called by the input step of each frame, after the devices were polled: the keys that
    /// went down since the last call become this frame's `WentDown` keys.
    void BeginFrame() {
        down = pendingDown;
        pendingDown.reset();
    }

    /// Key by its content name ("A", "F3", "Space"); None when unknown.
    static Key FromName(std::string_view name);
    static std::string_view Name(Key k);

private:
    std::bitset<static_cast<std::size_t>(Key::Count)> held, down, pendingDown;
};

}  // namespace kiln
