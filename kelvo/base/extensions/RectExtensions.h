#pragma once

#include "kiln/render/Rect.h"

namespace Kelvo::Base {

/// Clamping into, growing and moving rectangles (x, y the lower-left corner).
struct RectExtensions {
    /// Each coordinate of `position` clamped into the rectangle's span, edges included.
    static kiln::Vec2 Clamp(const kiln::Rect& rect, kiln::Vec2 position) {
        auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; };
        return {clamp(position.x, rect.x, rect.x + rect.width),
                clamp(position.y, rect.y, rect.y + rect.height)};
    }
    /// Grows each side by `amount` (a negative amount shrinks).
    static kiln::Rect Expand(const kiln::Rect& rect, float amount) {
        return {rect.x - amount, rect.y - amount, rect.width + 2 * amount, rect.height + 2 * amount};
    }
    static kiln::Rect Translate(const kiln::Rect& rect, kiln::Vec2 amount) {
        return {rect.x + amount.x, rect.y + amount.y, rect.width, rect.height};
    }
};

}  // namespace Kelvo::Base
