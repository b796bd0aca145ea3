#pragma once
/// `Finger`: one touch on the screen, or the mouse while its primary button is held. Positions
/// are screen pixels from the bottom-left corner. `scalingFactor` turns pixels into the
/// resolution-independent units that drag lengths are tuned in (see `Input::ScalingFactor`).
/// Fingers are owned by the `Input` service; a `Finger&` handed to a listener is valid during
/// that call only.

#include "kiln/core/Math.h"

#include <cstdint>

namespace kiln {

struct Finger {
    /// Index of the mouse's finger; touch fingers count up from 0 in the order they went down,
    /// reusing the lowest free index.
    static constexpr int MouseIndex = -1;

    int index = 0;
    std::int64_t touchId = -1;  ///< the device's id of the touch; -1 for the mouse
    Vec2 screenPosition{0, 0};  ///< where it is now
    Vec2 lastScreenPosition{0, 0};  ///< where it was in the previous frame
    Vec2 startScreenPosition{0, 0};  ///< where it touched down
    float scalingFactor = 1;  ///< units per pixel at the time of the report
    float age = 0;  ///< seconds of real time since it went down
    bool down = false;  ///< it went down this frame
    bool up = false;  ///< it lifted this frame (its last report)
    bool startedOverGui = false;  ///< it went down on a UI graphic that catches pointers

    bool IsMouse() const { return index == MouseIndex; }
    /// (now − touch-down) in pixels, and the same in scaled units.
    Vec2 ScreenDelta() const { return screenPosition - startScreenPosition; }
    Vec2 ScaledDelta() const { return ScreenDelta() * scalingFactor; }
};

}  // namespace kiln
