/*
 * Turns a browser key code into a Key in two steps: codes made of a known prefix and one last
 * character are computed from the first key of their run, and the rest are looked up by name in a
 * small table. No state is kept.
 */
#include "kiln/window/BrowserKeyCode.h"

#include <array>
#include <utility>

namespace kiln {
namespace {

// Right only while Key numbers each run of keys consecutively.
Key Offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

// A code made of `prefix` and one character in [low, high], as the key that far from `first`.
bool Ranged(std::string_view code, std::string_view prefix, char low, char high, Key first, Key& out) {
    // The exact length keeps "F10" out of the F1 to F9 run. For "KeyD", 'D' is 3 past 'A', so out
    // becomes Key::A plus 3.
    if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return false;
    char c = code.back();
    if (c < low || c > high) return false;
    out = Offset(first, c - low);
    return true;
}

}  // namespace

Key KeyOfBrowserCode(std::string_view code) {
    Key key = Key::None;
    if (Ranged(code, "Key", 'A', 'Z', Key::A, key) || Ranged(code, "Digit", '0', '9', Key::Num0, key) ||
        Ranged(code, "F", '1', '9', Key::F1, key))
        return key;
    // clang-format off
    static constexpr std::array<std::pair<std::string_view, Key>, 16> Named{{
        {"F10", Key::F10}, {"F11", Key::F11}, {"F12", Key::F12},
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up}, {"ArrowDown", Key::Down},
        {"Space", Key::Space}, {"Enter", Key::Return}, {"Escape", Key::Escape}, {"Tab", Key::Tab},
        {"Backspace", Key::Backspace}, {"ShiftLeft", Key::LeftShift}, {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl}, {"ControlRight", Key::RightControl},
    }};
    // clang-format on
    for (const auto& [name, k] : Named)
        if (name == code) return k;
    return Key::None;
}

}  // namespace kiln
