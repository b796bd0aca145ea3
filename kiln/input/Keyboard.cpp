/*
 * Translates between Key values and their text names through one table, used in both directions.
 */
#include "kiln/input/Keyboard.h"

#include <array>

namespace kiln {
namespace {
// Indexed by the numeric value of Key, so the order must match the enum. Inserting a key in only
// one of the two shifts every later name.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> names{
    "None",      "A",         "B",          "C",           "D",
    "E",         "F",         "G",          "H",           "I",
    "J",         "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",           "S",
    "T",         "U",         "V",          "W",           "X",
    "Y",         "Z",         "0",          "1",           "2",
    "3",         "4",         "5",          "6",           "7",
    "8",         "9",         "Left",       "Right",       "Up",
    "Down",      "Space",     "Return",     "Escape",      "Tab",
    "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1",        "F2",        "F3",         "F4",          "F5",
    "F6",        "F7",        "F8",         "F9",          "F10",
    "F11",       "F12"};
}  // namespace

// The match is exact and case-sensitive: "A" is found, "a" gives Key::None, as does any unknown
// name.
Key Keyboard::FromName(std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Key>(i);
    return Key::None;
}

std::string_view Keyboard::Name(Key k) {
    auto i = static_cast<std::size_t>(k);
    // The bounds check covers values outside the table, such as Key::Count itself.
    return i < names.size() ? names[i] : "None";
}

}  // namespace kiln
