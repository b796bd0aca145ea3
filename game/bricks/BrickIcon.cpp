#include "game/bricks/BrickIcon.h"

#include "game/bricks/Brick.h"
#include "game/bricks/BrickDB.h"
#include "kiln/render/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

using kiln::Vec2;
using kiln::Vec3;

/// The picture plane, seen from above, the front (−z) and the right (+x): x runs to the right
/// and down, z to the right and up, y up.
Vec2 Project(Vec3 p) {
    constexpr float c = 0.866f, s = 0.5f;
    return {(p.x + p.z) * c, (p.z - p.x) * s * 0.9f + p.y};
}

/// Whether `p` lies inside the convex polygon `poly` (either winding).
bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive = positive || cross > 0;
        negative = negative || cross < 0;
    }
    return !(positive && negative);
}

struct Shape {
    std::vector<Vec2> poly;
    float shade;  ///< 0..1 grey
    bool ellipse = false;  ///< `poly` holds centre and radii instead
};

bool Covers(const Shape& s, Vec2 p) {
    if (!s.ellipse) return Inside(s.poly, p);
    const Vec2 d = (p - s.poly[0]) / s.poly[1];
    return glm::dot(d, d) <= 1;
}

}  // namespace

namespace BrickIcon {

kiln::ImagePixels Paint(int studs, int rows, float height, bool special) {
    const float w = 0.5f * std::max(studs, 1), d = 0.5f * std::max(rows, 1), h = std::max(height, 0.08f);
    // The brick's box, from (0, 0, 0) to (w, h, d); its studs stand 0.1 above it.
    const float studTop = h + 0.1f;
    auto P = [&](float x, float y, float z) { return Project({x, y, z}); };
    std::vector<Shape> shapes;
    shapes.push_back({{P(0, 0, 0), P(w, 0, 0), P(w, h, 0), P(0, h, 0)}, 0.80f});  // front (x side)
    shapes.push_back({{P(w, 0, 0), P(w, 0, d), P(w, h, d), P(w, h, 0)}, 0.62f});  // right side (+x)
    shapes.push_back({{P(0, h, 0), P(w, h, 0), P(w, h, d), P(0, h, d)}, 1.0f});  // top
    const float r = 0.15f;
    for (int i = 0; i < std::max(studs, 1); ++i)
        for (int j = std::max(rows, 1) - 1; j >= 0; --j) {
            const Vec3 c(0.25f + 0.5f * i, 0, 0.25f + 0.5f * j);
            const Vec2 low = P(c.x, h, c.z), high = P(c.x, studTop, c.z);
            const Vec2 radii(r * 0.866f * 1.4f, r * 0.5f * 1.4f);
            shapes.push_back({{low, radii}, 0.72f, true});
            shapes.push_back({{(low + high) * 0.5f - Vec2(radii.x, 0), (low + high) * 0.5f + Vec2(radii.x, 0),
                               high + Vec2(radii.x, 0), high - Vec2(radii.x, 0)},
                              0.72f});
            shapes.push_back({{high, radii}, 0.95f, true});
        }

    // Fit the drawing into the picture with a margin, keeping its proportions.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Shape& s : shapes) {
        if (s.ellipse) {
            lo = glm::min(lo, s.poly[0] - s.poly[1]);
            hi = glm::max(hi, s.poly[0] + s.poly[1]);
        } else {
            for (Vec2 p : s.poly) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
    }
    const float margin = 10;
    const float scale = (Size - 2 * margin) / std::max(hi.x - lo.x, hi.y - lo.y);
    const Vec2 offset = Vec2(Size * 0.5f) - (lo + hi) * 0.5f * scale;

    kiln::ImagePixels out;
    out.width = out.height = Size;
    out.rgba.assign(static_cast<std::size_t>(Size) * Size * 4, 0);
    constexpr int Samples = 3;  // per pixel edge, for smooth edges
    const float outline = 2.2f / scale;  // picture units of the dark rim
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            float grey = 0, cover = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const Vec2 px(x + (sx + 0.5f) / Samples, y + (sy + 0.5f) / Samples);
                    const Vec2 p = (px - offset) / scale;
                    // The last shape that covers the point is the one in front.
                    const Shape* top = nullptr;
                    for (const Shape& s : shapes)
                        if (Covers(s, p)) top = &s;
                    // The rim: points just outside the brick's silhouette.
                    bool rim = false;
                    if (!top)
                        for (Vec2 step :
                             {Vec2(outline, 0), Vec2(-outline, 0), Vec2(0, outline), Vec2(0, -outline)})
                            for (const Shape& s : shapes) rim = rim || Covers(s, p + step);
                    if (!top && !rim) continue;
                    float shade = top ? top->shade : 0.12f;
                    if (special && top && top == &shapes[0]) {
                        // A light on the front: a four-pointed glint.
                        const Vec2 mid = (shapes[0].poly[0] + shapes[0].poly[2]) * 0.5f;
                        const Vec2 q = glm::abs(p - mid) / (h * 0.45f);
                        if (std::sqrt(q.x) + std::sqrt(q.y) < 1) shade = 1;
                    }
                    grey += shade;
                    cover += 1;
                }
            if (cover == 0) continue;
            std::uint8_t* pixel = &out.rgba[(static_cast<std::size_t>(y) * Size + x) * 4];
            const float g = grey / cover;
            pixel[0] = pixel[1] = pixel[2] =
                static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255 + 0.5f);
            pixel[3] = static_cast<std::uint8_t>(cover / (Samples * Samples) * 255 + 0.5f);
        }
    return out;
}

void PaintCatalogue(const BrickDB& catalogue) {
    std::unordered_set<const kiln::Sprite*> painted;
    for (const auto& ref : catalogue.bricks) {
        const Brick* brick = ref.Get();
        kiln::Sprite* icon = brick ? brick->Icon() : nullptr;
        if (!icon || painted.contains(icon)) continue;
        painted.insert(icon);
        const Vec3 size = brick->BrickSize();
        icon->pixels = std::make_shared<kiln::ImagePixels>(Paint(static_cast<int>(std::lround(size.x)),
                                                                 static_cast<int>(std::lround(size.z)),
                                                                 size.y * 0.4f, brick->special));
    }
}

}  // namespace BrickIcon
