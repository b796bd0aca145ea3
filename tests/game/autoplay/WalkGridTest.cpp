// Paths on the walk grid: round a wall through its gap, never through blocked cells, from a
// blocked start to the nearest free cell, and none into a walled-off area.

#include <gtest/gtest.h>

#include "game/autoplay/WalkGrid.h"

namespace {

using kiln::Vec2;

kiln::Bounds Box(Vec2 min, Vec2 max) {
    return kiln::Bounds::FromMinMax({min.x, 0, min.y}, {max.x, 1, max.y});
}

/// A 10 × 10 ground with a wall across z = 0 from x = −5 to x = 3 (a gap at the east end).
WalkGrid WalledYard() {
    WalkGrid grid({{-5, -5}, {5, 5}}, 0.25f);
    grid.Block(Box({-5, -0.2f}, {3, 0.2f}), 0.5f);
    return grid;
}

void ExpectWalkable(const WalkGrid& grid, Vec2 from, const std::vector<Vec2>& path) {
    Vec2 at = from;
    for (Vec2 corner : path) {
        EXPECT_TRUE(grid.IsFree(corner)) << corner.x << ", " << corner.y;
        EXPECT_TRUE(grid.LineIsFree(at, corner))
            << "from " << at.x << ", " << at.y << " to " << corner.x << ", " << corner.y;
        at = corner;
    }
}

TEST(WalkGrid, APathGoesRoundTheWallThroughItsGap) {
    const WalkGrid grid = WalledYard();
    const Vec2 from{-3, -3};
    const WalkGrid::Area goal{{-3.2f, 2.8f}, {-2.8f, 3.2f}};
    auto path = grid.FindPath(from, goal);
    ASSERT_TRUE(path);
    ASSERT_GE(path->size(), 2u) << "a straight line would cross the wall";
    EXPECT_TRUE(goal.Contains(path->back()));
    ExpectWalkable(grid, from, *path);
    bool throughGap = false;
    for (Vec2 c : *path) throughGap |= c.x > 3.4f;
    EXPECT_TRUE(throughGap);
    // Straightened: a handful of corners, not one per cell.
    EXPECT_LE(path->size(), 4u);
}

TEST(WalkGrid, AStartOnABlockedCellLeavesFromTheNearestFreeOne) {
    const WalkGrid grid = WalledYard();
    const Vec2 from{0, -0.1f};  // inside the grown wall, nearer its south side
    ASSERT_FALSE(grid.IsFree(from));
    auto path = grid.FindPath(from, {{-1, -4}, {1, -3}});
    ASSERT_TRUE(path);
    ASSERT_FALSE(path->empty());
    EXPECT_TRUE(grid.IsFree(path->front()));
    EXPECT_LT(path->front().y, -0.6f) << "it steps out on the near side of the wall";
    EXPECT_LT(glm::length(path->front() - from), 1.2f);
}

TEST(WalkGrid, AWalledOffGoalHasNoPathAndTheGoalItselfNeedsNone) {
    WalkGrid grid({{-5, -5}, {5, 5}}, 0.25f);
    grid.Block(Box({-5, -0.2f}, {5, 0.2f}), 0.3f);  // wall to wall
    EXPECT_FALSE(grid.FindPath({0, -3}, {{-1, 2}, {1, 3}}));
    auto none = grid.FindPath({0, -3}, {{-1, -4}, {1, -2}});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_FALSE(WalkGrid().FindPath({0, 0}, {{1, 1}, {2, 2}})) << "an empty grid has no path";
}

}  // namespace
