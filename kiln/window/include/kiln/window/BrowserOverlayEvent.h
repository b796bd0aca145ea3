#pragma once
/// What the browser window hands its `WindowOverlay` (the inspector of a debug page) before the
/// game sees it: a pointer (the mouse, or the first finger of a touch) or a key.

#include "kiln/input/Keyboard.h"

namespace kiln {

struct BrowserOverlayEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, PointerLeave, KeyDown, KeyUp };
    Kind kind = Kind::PointerMove;
    float x = 0, y = 0;  ///< drawable pixels from the canvas's top left
    bool touch = false;  ///< a finger rather than the mouse
    Key key = Key::None;
    char text[8] = {};  ///< what a key down types (UTF-8), empty for keys that type nothing
};

}  // namespace kiln
