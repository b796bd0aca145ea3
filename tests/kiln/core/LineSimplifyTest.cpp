#include "kiln/core/LineSimplify.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

TEST(SimplifyLine, KeepsTheEndsAndThePointsFartherThanTheTolerance) {
    // From the chord (0,0)-(5,7) the farthest point is (2,−0.1); left of it (1,0.1) is 0.15 off
    // its chord, right of it (3,5) is 1.06 off, and (4,6) lies on the last chord.
    std::vector<Vec2> line{{0, 0}, {1, 0.1f}, {2, -0.1f}, {3, 5}, {4, 6}, {5, 7}};
    EXPECT_EQ(SimplifyLine(line, 0.5f), (std::vector<Vec2>{{0, 0}, {2, -0.1f}, {3, 5}, {5, 7}}));
    EXPECT_EQ(SimplifyLine(line, 0.1f).size(), 5u);
    EXPECT_EQ(SimplifyLine(line, 100), (std::vector<Vec2>{{0, 0}, {5, 7}}));
    EXPECT_EQ(SimplifyLine({{0, 0}, {1, 1}, {2, 2}}, 0), (std::vector<Vec2>{{0, 0}, {2, 2}}));
    EXPECT_EQ(SimplifyLine({{0, 0}, {1, 1}}, 1), (std::vector<Vec2>{{0, 0}, {1, 1}}));
}

}  // namespace
}  // namespace kiln
