/*
 * Cuts rectangles and circles into plain triangle lists, three points per triangle with no
 * sharing, and gives points their place in the picture. Image fills reduce to one smaller
 * rectangle or, for a radial fill, to a fan around the centre whose outer points lie on the
 * rectangle's edge. Texture places are measured against the full rectangle, so a partial fill
 * uncovers the picture instead of squeezing it. Nothing is kept between calls.
 */
#include "kiln/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace kiln {
namespace {

// Divides by the size, so the rectangle must not be empty; `ImageTriangles` returns early for such
// ones.
UiPoint At(const Rect& r, Vec2 p) {
    return {p, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}};
}

void Quad(std::vector<UiPoint>& out, const Rect& r, Vec2 lo, Vec2 hi) {
    UiPoint a = At(r, lo), b = At(r, {hi.x, lo.y}), c = At(r, hi), d = At(r, {lo.x, hi.y});
    out.insert(out.end(), {a, b, c, a, c, d});
}

/// Where the ray from the rectangle's centre at `angle` (radians, 0 = +x, counter-clockwise)
/// leaves the rectangle.
Vec2 RayToEdge(const Rect& r, float angle) {
    Vec2 c = r.Center(), d{std::cos(angle), std::sin(angle)};
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // A ray parallel to a pair of sides never meets them, so its distance is made huge and the
    // other axis decides in `min`.
    float tx = std::abs(d.x) > 1e-7f ? hx / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-7f ? hy / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

}  // namespace

std::vector<UiPoint> ImageTriangles(const Rect& r, const Image& image) {
    std::vector<UiPoint> out;
    if (r.width <= 0 || r.height <= 0) return out;
    // The fill amount counts for filled images alone; a simple image goes down the full rectangle
    // path below.
    float f = image.type == ImageType::Filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (f <= 0) return out;
    if (f >= 1) {
        Quad(out, r, r.Min(), r.Max());
        return out;
    }
    switch (image.fillMethod) {
        case FillMethod::Horizontal: {
            bool fromRight = image.fillOrigin == FillOrigin::Right;
            // A width of 200 filled to 0.25 gives 50: x from 0 to 50 from the left, or 150 to 200
            // from the right.
            float w = r.width * f;
            Quad(out, r, {fromRight ? r.x + r.width - w : r.x, r.y},
                 {fromRight ? r.x + r.width : r.x + w, r.y + r.height});
            break;
        }
        case FillMethod::Vertical: {
            bool fromTop = image.fillOrigin == FillOrigin::Top;
            float h = r.height * f;
            Quad(out, r, {r.x, fromTop ? r.y + r.height - h : r.y},
                 {r.x + r.width, fromTop ? r.y + r.height : r.y + h});
            break;
        }
        case FillMethod::Radial360: {
            const float pi = glm::pi<float>();
            float start = 0;
            switch (image.fillOrigin) {
                case FillOrigin::Right: start = 0; break;
                case FillOrigin::Top: start = pi / 2; break;
                case FillOrigin::Left: start = pi; break;
                case FillOrigin::Bottom: start = -pi / 2; break;
            }
            // The sign carries the direction, so the divisions by `sweep` below give 0 to 1 along
            // the fill either way. It cannot be zero, since an empty fill has already returned.
            float sweep = 2 * pi * f * (image.fillClockwise ? -1.0f : 1.0f);
            // Split the sweep at every rectangle corner it passes, so each slice is a triangle
            // from the centre to one straight piece of the edge.
            std::vector<float> cuts{start};
            float corners[4] = {std::atan2(r.height, r.width), std::atan2(r.height, -r.width),
                                std::atan2(-r.height, -r.width), std::atan2(-r.height, r.width)};
            for (float corner : corners) {
                // Corner angles lie within half a turn of 0, while the sweep can reach from -2.5
                // pi to 3 pi, so the same corner is tried at neighbouring turns.
                for (int turn = -2; turn <= 2; ++turn) {
                    float a = corner + static_cast<float>(turn) * 2 * pi;
                    float t = (a - start) / sweep;
                    // The strict bounds keep out corners at the ends, which would add empty
                    // slices. From the top, clockwise, a quarter fill of a square runs from pi/2
                    // to 0 and passes pi/4 at t = 0.5, giving two triangles.
                    if (t > 0 && t < 1) cuts.push_back(a);
                }
            }
            // The start stays first; corners are ordered by progress along the sweep, as plain
            // angle order would be backwards when clockwise.
            std::sort(cuts.begin() + 1, cuts.end(),
                      [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
            cuts.push_back(start + sweep);
            UiPoint centre = At(r, r.Center());
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
                out.insert(out.end(),
                           {centre, At(r, RayToEdge(r, cuts[i])), At(r, RayToEdge(r, cuts[i + 1]))});
            break;
        }
    }
    return out;
}

Rect FitAspect(const Rect& r, Vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The smaller ratio fits both sides: a 50 by 50 sprite in 200 by 100 gets 2, so it is 100 by
    // 100 with 50 free on the left and right.
    float s = std::min(r.width / spriteSize.x, r.height / spriteSize.y);
    Vec2 size = spriteSize * s;
    Vec2 c = r.Center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

std::vector<UiPoint> DiscTriangles(float radius, float thickness, int segments) {
    std::vector<UiPoint> out;
    if (radius <= 0 || segments < 3) return out;
    // A thickness of at least the radius leaves no hole, so the result is a filled disc.
    float inner = thickness > 0 ? std::max(radius - thickness, 0.0f) : 0.0f;
    auto point = [&](float rad, int i) {
        float a = 2 * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 p{std::cos(a) * rad, std::sin(a) * rad};
        // Divided by the outer diameter for both circles, so a ring shows the picture's rim: with
        // radius 50, an inner point at x = 40 gets 0.9.
        return UiPoint{p, {p.x / (2 * radius) + 0.5f, p.y / (2 * radius) + 0.5f}};
    };
    for (int i = 0; i < segments; ++i) {
        UiPoint o0 = point(radius, i), o1 = point(radius, i + 1);
        if (inner <= 0) {
            out.insert(out.end(), {UiPoint{{0, 0}, {0.5f, 0.5f}}, o0, o1});
        } else {
            UiPoint i0 = point(inner, i), i1 = point(inner, i + 1);
            out.insert(out.end(), {i0, o0, o1, i0, o1, i1});
        }
    }
    return out;
}

float TrianglesArea(const std::vector<UiPoint>& t) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
        // The absolute value makes the winding irrelevant; overlapping triangles are counted once
        // each.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace kiln
