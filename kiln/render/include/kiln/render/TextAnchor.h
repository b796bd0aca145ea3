#pragma once
/// `TextAnchor`: where a block of text sits in its box (UI text) or around its origin (text in
/// the world): the vertical place first, then the horizontal one.

#include "kiln/content/EnumNames.h"
#include "kiln/core/Math.h"

namespace kiln {

// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
// clang-format on

/// 0, 0.5 or 1 across (left to right) and up (bottom to top) for an anchor.
inline Vec2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace kiln

KILN_ENUM(kiln::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
