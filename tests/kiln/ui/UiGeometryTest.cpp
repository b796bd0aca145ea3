/*
 * Checks the triangles made for filled images, discs and rings, and the fitting of a sprite into a
 * rectangle. Two measures work together: TrianglesArea tells how much is covered, and Covers tells
 * whether the right part is, since a fill from the wrong side would have the same area.
 */
#include "kiln/ui/UiGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kiln {
namespace {

struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    float wantShare;  ///< of the rectangle's area
    Vec2 insidePoint;  ///< a point that must be covered
    Vec2 outsidePoint;  ///< and one that must not
};

// Takes the points three at a time and looks for a triangle with p on one side of all its edges.
// Either winding works, and a point on an edge counts as covered because a zero is neither sign.
// For (0,0), (10,0), (0,10), the point (2,2) gives 20, 60, 20 and is inside; (10,10) gives 100,
// -100, 100 and is not.
bool Covers(const std::vector<UiPoint>& t, Vec2 p) {
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
        // Twice the signed area of u, v, w: positive when w lies to the left of the line from u to
        // v.
        auto side = [](Vec2 u, Vec2 v, Vec2 w) {
            return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
        };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
        const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(UiGeometry, FilledImagesCoverTheirShare) {
    const Rect r{-100, -50, 200, 100};  // centre at the origin
    // clang-format off
    const FillCase cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, 0.25f, {-90, 0}, {-40, 0}},
        {"horizontal from the right", FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 0.25f, {90, 0}, {40, 0}},
        {"vertical from the top", FillMethod::Vertical, FillOrigin::Top, true, 0.5f, 0.5f, {0, 40}, {0, -10}},
        {"radial half clockwise from the top", FillMethod::Radial360, FillOrigin::Top, true, 0.5f, 0.5f, {50, 0}, {-50, 0}},
        {"radial half counter-clockwise from the top", FillMethod::Radial360, FillOrigin::Top, false, 0.5f, 0.5f, {-50, 0}, {50, 0}},
        {"radial eighth from the right", FillMethod::Radial360, FillOrigin::Right, false, 0.125f, 0.125f, {90, 10}, {90, -10}},
        {"radial almost all", FillMethod::Radial360, FillOrigin::Bottom, true, 0.99f, 0.99f, {-90, -45}, {1, -49}},
        {"over-full clamps", FillMethod::Horizontal, FillOrigin::Left, true, 3.0f, 1.0f, {99, 49}, {101, 0}},
    };
    // clang-format on
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        image.type = ImageType::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        std::vector<UiPoint> t = ImageTriangles(r, image);
        // Radial shares of a rectangle are angle shares only for halves (by symmetry).
        if (c.method != FillMethod::Radial360 || c.amount == 0.5f) {
            EXPECT_NEAR(TrianglesArea(t), c.wantShare * 200 * 100, 1e-1f);
        }
        EXPECT_TRUE(Covers(t, c.insidePoint));
        // The points sit close to the fill's limits. The eighth from the right sweeps 45° upwards,
        // so (90, 10) is in and (90, -10) is out. At 0.99 clockwise from the bottom, a 3.6° wedge
        // stays open just right of straight down, and (1, -49) lies about 1.2° into it.
        EXPECT_FALSE(Covers(t, c.outsidePoint));
        for (const UiPoint& p : t) {
            // Picture coordinates follow the geometry across the whole rectangle.
            EXPECT_NEAR(p.uv.x, (p.position.x - r.x) / r.width, 1e-5f);
            EXPECT_NEAR(p.uv.y, (p.position.y - r.y) / r.height, 1e-5f);
        }
    }
}

TEST(UiGeometry, EmptyFillOrRectangleDrawsNothing) {
    Image image;
    image.type = ImageType::Filled;
    image.fillAmount = 0;
    EXPECT_TRUE(ImageTriangles({0, 0, 10, 10}, image).empty());
    // A negative amount counts as no fill.
    image.fillAmount = -1;
    EXPECT_TRUE(ImageTriangles({0, 0, 10, 10}, image).empty());
    image.type = ImageType::Simple;  // a simple image ignores the fill
    EXPECT_NEAR(TrianglesArea(ImageTriangles({0, 0, 10, 10}, image)), 100, 1e-3f);
    EXPECT_TRUE(ImageTriangles({0, 0, 0, 10}, image).empty());
}

TEST(UiGeometry, DiscsAndRings) {
    const float pi = glm::pi<float>();
    std::vector<UiPoint> disc = DiscTriangles(50, 0, 256);
    // A polygon of 256 sides with its corners on the circle falls short of the disc by about 0.01
    // %, well within the 0.1 % allowed.
    EXPECT_NEAR(TrianglesArea(disc), pi * 50 * 50, pi * 50 * 50 * 1e-3f);
    std::vector<UiPoint> ring = DiscTriangles(50, 10, 256);
    // The second argument is the ring's thickness, measured inwards: 50 - 10 leaves a hole of
    // radius 40.
    EXPECT_NEAR(TrianglesArea(ring), pi * (50 * 50 - 40 * 40), pi * 50 * 50 * 1e-3f);
    EXPECT_FALSE(Covers(ring, {0, 0}));
    EXPECT_TRUE(Covers(ring, {45, 0}));
    // A ring thicker than its radius is a full disc.
    EXPECT_NEAR(TrianglesArea(DiscTriangles(50, 80, 256)), TrianglesArea(disc), 1e-2f);
}

TEST(UiGeometry, FitAspectKeepsTheSpriteShape) {
    // The smaller of 200 / 50 and 100 / 50 is the scale, 2, and the 100 units left over in width
    // are split evenly on both sides.
    Rect fit = FitAspect({0, 0, 200, 100}, {50, 50});
    EXPECT_EQ(fit, (Rect{50, 0, 100, 100}));
    fit = FitAspect({0, 0, 100, 300}, {20, 10});
    EXPECT_EQ(fit, (Rect{0, 125, 100, 50}));
}

}  // namespace
}  // namespace kiln
