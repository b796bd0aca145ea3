#pragma once
/// `Rect`: an axis-aligned rectangle given by its lower-left corner and its size. Used for
/// pixel rectangles on the screen (y up from the bottom) and for UI rectangles in canvas units.

#include "kiln/core/Math.h"

namespace kiln {

class FieldVisitor;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inclusive of the lower and left edges, exclusive of the upper and right ones, so two
    /// rectangles that share an edge never both contain a point on it.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;

    void Reflect(FieldVisitor& v);
};

}  // namespace kiln
