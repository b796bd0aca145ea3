/*
 * Keeps one blocked flag per square cell in a flat array and searches for routes over the free
 * ones. Block marks cells; FindPath runs A* from the walker's cell, follows the `cameFrom` links
 * back from the goal and hands the cell centres to Straighten, which uses LineIsFree to drop
 * needless turns. A path reflects the flags at the time of the search, so obstacles have to be
 * blocked first. World z is held in the y of each Vec2.
 */
#include "game/autoplay/WalkGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

float WalkGrid::Area::DistanceTo(kiln::Vec2 p) const {
    // At most one outer term is positive: for an area from 2 to 5 and p.x = 7 the terms are -5, 0
    // and 2, giving 2.
    const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
    const float dz = std::max({min.y - p.y, 0.0f, p.y - max.y});
    return std::sqrt(dx * dx + dz * dz);
}

WalkGrid::WalkGrid(Area ground, float cellSize) : area(ground), cell(cellSize) {
    // Rounded down, so a leftover strip at the far edge is not walkable: 10.3 units in cells of
    // 0.5 make 20 cells and leave 0.3 out. Ground narrower than one cell gives an empty grid.
    width = std::max(0, static_cast<int>(std::floor((ground.max.x - ground.min.x) / cellSize)));
    depth = std::max(0, static_cast<int>(std::floor((ground.max.y - ground.min.y) / cellSize)));
    blocked.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth), 0);
}

kiln::Vec2 WalkGrid::CentreOf(int x, int z) const {
    return {area.min.x + (static_cast<float>(x) + 0.5f) * cell,
            area.min.y + (static_cast<float>(z) + 0.5f) * cell};
}

int WalkGrid::CellX(float worldX) const {
    // Floor rather than a plain cast, which would round -0.3 to cell 0 and make a point just
    // outside the grid look inside.
    return static_cast<int>(std::floor((worldX - area.min.x) / cell));
}
int WalkGrid::CellZ(float worldZ) const {
    return static_cast<int>(std::floor((worldZ - area.min.y) / cell));
}

void WalkGrid::Block(const kiln::Bounds& box, float grow) {
    const kiln::Vec3 lo = box.Min(), hi = box.Max();
    // Clamped to the grid; a box wholly outside leaves the first index above the last, and the
    // loops do nothing.
    const int x0 = std::max(0, CellX(lo.x - grow)), x1 = std::min(width - 1, CellX(hi.x + grow));
    const int z0 = std::max(0, CellZ(lo.z - grow)), z1 = std::min(depth - 1, CellZ(hi.z + grow));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const kiln::Vec2 c = CentreOf(x, z);
            // The index range also holds cells the box merely touches, so each centre is tested.
            if (c.x >= lo.x - grow && c.x <= hi.x + grow && c.y >= lo.z - grow && c.y <= hi.z + grow)
                blocked[static_cast<std::size_t>(Index(x, z))] = 1;
        }
}

bool WalkGrid::IsFree(kiln::Vec2 p) const {
    return CellFree(CellX(p.x), CellZ(p.y));
}

std::optional<kiln::Vec2> WalkGrid::NearestFree(kiln::Vec2 p) const {
    if (Empty()) return std::nullopt;
    // A point off the grid starts from the closest edge cell.
    const int px = std::clamp(CellX(p.x), 0, width - 1), pz = std::clamp(CellZ(p.y), 0, depth - 1);
    // Rings of growing radius; within a ring the nearest centre wins.
    for (int r = 0; r < std::max(width, depth); ++r) {
        std::optional<kiln::Vec2> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (int z = pz - r; z <= pz + r; ++z)
            for (int x = px - r; x <= px + r; ++x) {
                // Keeps only the rim of the square, as its inside was searched with smaller radii;
                // CellFree drops cells beyond the grid.
                if (std::max(std::abs(x - px), std::abs(z - pz)) != r || !CellFree(x, z)) continue;
                const float d = glm::length(CentreOf(x, z) - p);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = CentreOf(x, z);
                }
            }
        if (best) return best;
    }
    return std::nullopt;
}

bool WalkGrid::LineIsFree(kiln::Vec2 a, kiln::Vec2 b) const {
    const float length = glm::length(b - a);
    // Samples lie at most a quarter cell apart: a length of 3 with cells of 0.5 gives 24 steps. At
    // least one step avoids dividing by zero when both points coincide.
    const int samples = std::max(1, static_cast<int>(std::ceil(length / (cell * 0.25f))));
    for (int i = 0; i <= samples; ++i)
        if (!IsFree(a + (b - a) * (static_cast<float>(i) / static_cast<float>(samples)))) return false;
    return true;
}

std::optional<std::vector<kiln::Vec2>> WalkGrid::FindPath(kiln::Vec2 from, const Area& goal) const {
    if (goal.Contains(from)) return std::vector<kiln::Vec2>{};
    std::optional<kiln::Vec2> start = IsFree(from) ? std::optional<kiln::Vec2>(from) : NearestFree(from);
    if (!start) return std::nullopt;
    const int sx = CellX(start->x), sz = CellZ(start->y);

    const std::size_t cells = blocked.size();
    std::vector<float> cost(cells, std::numeric_limits<float>::infinity());
    std::vector<int> cameFrom(cells, -1);
    using Entry = std::pair<float, int>;  // estimated total, cell index
    // `std::greater` puts the smallest estimate on top, where the default order would give the
    // largest.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int first = Index(sx, sz);
    cost[static_cast<std::size_t>(first)] = 0;
    open.push({goal.DistanceTo(CentreOf(sx, sz)), first});

    int reached = -1;
    while (!open.empty()) {
        auto [estimate, current] = open.top();
        open.pop();
        const int cx = current % width, cz = current / width;
        const float here = cost[static_cast<std::size_t>(current)];
        // The queue can't lower an entry, so a cheaper route pushes the cell again. If it was
        // queued at 5.0 and then 4.2, the 5.0 entry is dropped here; the small margin absorbs
        // rounding.
        if (estimate > here + goal.DistanceTo(CentreOf(cx, cz)) + 1e-4f) continue;  // a stale entry
        // Tested when taken out, not when pushed, because only then is the cost known to be the
        // lowest. A goal so small that it holds no cell centre is never reached.
        if (goal.Contains(CentreOf(cx, cz))) {
            reached = current;
            break;
        }
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dz == 0) || !CellFree(cx + dx, cz + dz)) continue;
                // A diagonal step needs both side cells free, so the path never grazes a corner.
                if (dx != 0 && dz != 0 && (!CellFree(cx + dx, cz) || !CellFree(cx, cz + dz))) continue;
                const int next = Index(cx + dx, cz + dz);
                const float step = (dx != 0 && dz != 0) ? cell * 1.41421356f : cell;
                if (here + step >= cost[static_cast<std::size_t>(next)]) continue;
                cost[static_cast<std::size_t>(next)] = here + step;
                cameFrom[static_cast<std::size_t>(next)] = current;
                open.push({here + step + goal.DistanceTo(CentreOf(cx + dx, cz + dz)), next});
            }
    }
    if (reached < 0) return std::nullopt;

    // Collected from the goal backwards and then reversed; the start cell is left out because the
    // walker is already there.
    std::vector<kiln::Vec2> corners;
    for (int c = reached; c != first && c >= 0; c = cameFrom[static_cast<std::size_t>(c)])
        corners.push_back(CentreOf(c % width, c / width));
    std::reverse(corners.begin(), corners.end());
    if (corners.empty()) corners.push_back(*start);  // the start cell itself is in the goal
    return Straighten(from, corners);
}

std::vector<kiln::Vec2> WalkGrid::Straighten(kiln::Vec2 from, const std::vector<kiln::Vec2>& corners) const {
    std::vector<kiln::Vec2> out;
    kiln::Vec2 at = from;
    std::size_t i = 0;
    while (i < corners.size()) {
        // The farthest corner still in a free straight line from where we are.
        std::size_t farthest = i;
        // Tries the last corner first and works back. With five corners and a free line to index
        // 3, it keeps 3, goes on from there and then adds 4. If no line is free, corner `i` itself
        // is taken, so the loop always advances.
        for (std::size_t j = corners.size(); j-- > i + 1;)
            if (LineIsFree(at, corners[j])) {
                farthest = j;
                break;
            }
        out.push_back(corners[farthest]);
        at = corners[farthest];
        i = farthest + 1;
    }
    return out;
}
