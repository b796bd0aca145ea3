#pragma once
/// `WorldQuadItem`: a sprite or a text drawn in the world (part of the frame draw list,
/// `FrameDrawList`). Its sprite pointer is valid for the render step only.

#include "kiln/core/Math.h"
#include "kiln/render/TextAnchor.h"

#include <string>

namespace kiln {

class Sprite;

/// A sprite or a text drawn in the world, in its object's local x–y plane.
struct WorldQuadItem {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    Mat4 world{1.0f};  ///< the renderer's object to world
    Color color{1, 1, 1, 1};
    const Sprite* sprite = nullptr;  ///< Sprite items
    bool flipX = false, flipY = false;
    std::string text;  ///< Text items
    float fontSize = 0.5f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
};

}  // namespace kiln
