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

    // Each shape's box in the drawing's own units; together they give the drawing's extent.
    struct Reach {
        Vec2 lo{1e9f}, hi{-1e9f};
    };
    std::vector<Reach> reach;
    reach.reserve(shapes.size());
    Reach all;
    for (const Shape& sh : shapes) {
        Reach box;
        if (sh.ellipse) {
            box = {sh.poly[0] - sh.poly[1], sh.poly[0] + sh.poly[1]};
        } else {
            for (Vec2 p : sh.poly) {
                box.lo = glm::min(box.lo, p);
                box.hi = glm::max(box.hi, p);
            }
        }
        all = {glm::min(all.lo, box.lo), glm::max(all.hi, box.hi)};
        reach.push_back(box);
    }

    // Fit the drawing into the picture with a margin, keeping its proportions.
    const float margin = 10;
    const float scale = (Size - 2 * margin) / std::max(all.hi.x - all.lo.x, all.hi.y - all.lo.y);
    const Vec2 offset = Vec2(Size * 0.5f) - (all.lo + all.hi) * 0.5f * scale;

    // Which shape is in front at each sample (−1: none), a few samples per pixel edge for
    // smooth edges; each shape is tried only inside its own box, in samples.
    constexpr int Samples = 3;
    constexpr int Grid = Size * Samples;
    for (Reach& box : reach)
        box = {box.lo * scale * float(Samples) + offset * float(Samples),
               box.hi * scale * float(Samples) + offset * float(Samples)};
    std::vector<int> front(static_cast<std::size_t>(Grid) * Grid, -1);
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        const int x0 = std::max(0, static_cast<int>(std::floor(reach[k].lo.x))),
                  x1 = std::min(Grid - 1, static_cast<int>(std::ceil(reach[k].hi.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(reach[k].lo.y))),
                  y1 = std::min(Grid - 1, static_cast<int>(std::ceil(reach[k].hi.y)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p = (Vec2(x + 0.5f, y + 0.5f) / float(Samples) - offset) / scale;
                if (Covers(shapes[k], p)) front[static_cast<std::size_t>(y) * Grid + x] = static_cast<int>(k);
            }
    }
    // The rim: samples outside the brick within a few samples of it (a square grown in two passes).
    const int rim = std::max(1, static_cast<int>(std::lround(2.2f * Samples)));
    std::vector<std::uint8_t> near(front.size(), 0), grown(front.size(), 0);
    for (int y = 0; y < Grid; ++y)
        for (int x = 0; x < Grid; ++x)
            if (front[static_cast<std::size_t>(y) * Grid + x] >= 0)
                for (int dx = std::max(0, x - rim); dx <= std::min(Grid - 1, x + rim); ++dx)
                    near[static_cast<std::size_t>(y) * Grid + dx] = 1;
    for (int y = 0; y < Grid; ++y)
        for (int x = 0; x < Grid; ++x)
            if (near[static_cast<std::size_t>(y) * Grid + x])
                for (int dy = std::max(0, y - rim); dy <= std::min(Grid - 1, y + rim); ++dy)
                    grown[static_cast<std::size_t>(dy) * Grid + x] = 1;

    kiln::ImagePixels out;
    out.width = out.height = Size;
    out.rgba.assign(static_cast<std::size_t>(Size) * Size * 4, 0);
    const Vec2 frontMiddle = (shapes[0].poly[0] + shapes[0].poly[2]) * 0.5f;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            float grey = 0, cover = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const std::size_t at =
                        static_cast<std::size_t>(y * Samples + sy) * Grid + (x * Samples + sx);
                    const int k = front[at];
                    if (k < 0 && !grown[at]) continue;
                    float shade = k >= 0 ? shapes[static_cast<std::size_t>(k)].shade : 0.12f;
                    if (special && k == 0) {
                        // A light on the front: a four-pointed glint.
                        const Vec2 p =
                            (Vec2(x * Samples + sx + 0.5f, y * Samples + sy + 0.5f) / float(Samples) -
                             offset) /
                            scale;
                        const Vec2 q = glm::abs(p - frontMiddle) / (h * 0.45f);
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
