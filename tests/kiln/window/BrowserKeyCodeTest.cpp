/*
 * Checks the mapping from a browser's physical key codes to Key values, with one table of codes
 * that must map and one list that must give Key::None.
 */
#include "kiln/window/BrowserKeyCode.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace kiln {
namespace {

TEST(BrowserKeyCode, PhysicalKeysMapToTheGamesKeys) {
    // The letter, digit and function key rows sit at the ends of their ranges, where an off-by-one
    // would show. F9 and F10 also straddle the step from one digit to two.
    const std::pair<std::string_view, Key> cases[] = {
        {"KeyA", Key::A},
        {"KeyW", Key::W},
        {"KeyZ", Key::Z},
        {"Digit0", Key::Num0},
        {"Digit9", Key::Num9},
        {"F1", Key::F1},
        {"F9", Key::F9},
        {"F10", Key::F10},
        {"F11", Key::F11},
        {"F12", Key::F12},
        {"ArrowUp", Key::Up},
        {"ArrowLeft", Key::Left},
        {"Enter", Key::Return},
        {"Space", Key::Space},
        {"ShiftRight", Key::RightShift},
        {"ControlRight", Key::RightControl},
    };
    for (const auto& [code, key] : cases) EXPECT_EQ(KeyOfBrowserCode(code), key) << code;
}

TEST(BrowserKeyCode, CodesWithoutAGameKeyAreNone) {
    // Near misses of the ranges, other keys, and the layout-dependent `key` texts ("w", "A").
    for (std::string_view code : {"", "Key", "KeyAA", "Keya", "Key1", "Digit", "DigitA", "F0", "F13", "F1x",
                                  "Numpad1", "AltLeft", "w", "A", "MetaLeft"})
        EXPECT_EQ(KeyOfBrowserCode(code), Key::None) << code;
}

}  // namespace
}  // namespace kiln
