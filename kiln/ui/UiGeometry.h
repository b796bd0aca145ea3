#pragma once
/// Triangles for UI shapes in an element's local units, before they are mapped to the screen.
/// Pure functions, so fills and discs can be checked headless.

#include "kiln/core/Math.h"
#include "kiln/render/Rect.h"
#include "kiln/ui/Image.h"

#include <vector>

namespace kiln {

/// A local point and its 0..1 place across the picture.
struct UiPoint {
    Vec2 position{0, 0};
    Vec2 uv{0, 0};
};

/// The triangles (three points each) that show `fillAmount` of an image over `rect`, as its
/// type, method and origin say; a simple image or a full fill is the whole rectangle, an
/// empty fill is nothing.
std::vector<UiPoint> ImageTriangles(const Rect& rect, const Image& image);

/// The rectangle a sprite of `spriteSize` takes inside `rect` when its aspect is kept
/// (centred; as wide or as tall as `rect`).
Rect FitAspect(const Rect& rect, Vec2 spriteSize);

/// A filled disc (`thickness` 0) or a ring of that width inside `radius`, around the origin,
/// as triangles; `segments` pieces around the circle.
std::vector<UiPoint> DiscTriangles(float radius, float thickness, int segments = 64);

/// Area of a triangle list (what a fill covers), for checks.
float TrianglesArea(const std::vector<UiPoint>& triangles);

}  // namespace kiln
