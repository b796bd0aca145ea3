#pragma once
/// The key of a browser keyboard event's `code` ("KeyW", "ArrowUp", "Digit1", "ShiftLeft"): the
/// physical key, whatever the keyboard layout, as the desktop takes SDL's scancodes.

#include "kiln/input/Keyboard.h"

#include <string_view>

namespace kiln {

/// `Key::None` for codes the game has no key for.
Key KeyOfBrowserCode(std::string_view code);

}  // namespace kiln
