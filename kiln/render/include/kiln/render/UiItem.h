#pragma once
/// `UiItem`: one UI element in screen pixels (part of the frame draw list, `FrameDrawList`). Its
/// sprite pointer is valid for the render step only.

#include "kiln/core/Math.h"
#include "kiln/render/Rect.h"
#include "kiln/render/TextAnchor.h"

#include <string>
#include <vector>

namespace kiln {

class Sprite;

/// A point of UI geometry in screen pixels; `uv` is 0..1 across the sprite's rectangle.
struct UiVertex {
    Vec2 position{0, 0};
    Vec2 uv{0, 0};
};

/// One UI element in screen pixels: triangles (images, discs) or a text.
struct UiItem {
    enum class Kind { Triangles, Text };
    Kind kind = Kind::Triangles;
    Color color{1, 1, 1, 1};
    const Sprite* sprite = nullptr;  ///< Triangles: none is plain colour
    std::vector<UiVertex> vertices;  ///< Triangles: three per triangle
    // Text: a local rectangle and how local units map to the screen.
    std::string text;
    Vec2 origin{0, 0};  ///< screen point of the local origin
    Vec2 xAxis{1, 0};  ///< screen pixels per local unit along x
    Vec2 yAxis{0, 1};  ///< screen pixels per local unit along y
    Rect rect;  ///< local units
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace kiln
