#pragma once
/// `WalkGrid`: where a walker may stand on the level's ground, as square cells on the x–z
/// plane, and shortest paths between them. The auto-player builds one from the ground's area
/// and the static colliders that stand in the way, each grown by the walker's radius, so a
/// path through free cell centres keeps the walker's body clear of them.
///
/// Paths are searched with A* over the eight neighbours (no corner cutting past a blocked
/// cell) and then straightened: a corner is dropped while the straight line to the one after
/// it crosses free cells only. Cost grows with the number of cells, never with time.

#include <cstdint>
#include <optional>
#include <vector>

#include "kiln/core/Math.h"
#include "kiln/physics/Bounds.h"

class WalkGrid {
public:
    /// An axis-aligned rectangle of the ground plane (world x and z).
    struct Area {
        kiln::Vec2 min;
        kiln::Vec2 max;
        bool Contains(kiln::Vec2 p) const {
            return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
        }
        /// Distance from `p` to the nearest point of the area (0 inside).
        float DistanceTo(kiln::Vec2 p) const;
    };

    /// An empty grid (nothing is walkable).
    WalkGrid() = default;
    /// Every cell of `ground` free; `cellSize` in world units.
    WalkGrid(Area ground, float cellSize);

    /// Blocks the cells whose centres lie in `box` (world bounds; only x and z are used) grown
    /// by `grow` on each side.
    void Block(const kiln::Bounds& box, float grow);

    bool Empty() const { return width == 0 || depth == 0; }
    bool IsFree(kiln::Vec2 p) const;
    /// The centre of the free cell nearest to `p` (searching outwards), or nullopt when no
    /// cell is free.
    std::optional<kiln::Vec2> NearestFree(kiln::Vec2 p) const;
    /// Whether the straight line from `a` to `b` crosses free cells only.
    bool LineIsFree(kiln::Vec2 a, kiln::Vec2 b) const;

    /// The corners of a shortest path from `from` to the nearest free cell centre inside `goal`,
    /// not counting `from` itself; the last corner is that cell's centre. Empty when `from`
    /// is already in `goal`; nullopt when no free cell of `goal` can be reached. A `from` on a
    /// blocked cell starts from the nearest free one.
    std::optional<std::vector<kiln::Vec2>> FindPath(kiln::Vec2 from, const Area& goal) const;

private:
    int Index(int x, int z) const { return z * width + x; }
    bool CellFree(int x, int z) const {
        return x >= 0 && z >= 0 && x < width && z < depth && !blocked[static_cast<std::size_t>(Index(x, z))];
    }
    kiln::Vec2 CentreOf(int x, int z) const;
    int CellX(float worldX) const;
    int CellZ(float worldZ) const;
    std::vector<kiln::Vec2> Straighten(kiln::Vec2 from, const std::vector<kiln::Vec2>& corners) const;

    Area area{};
    float cell = 1;
    int width = 0;
    int depth = 0;
    std::vector<std::uint8_t> blocked;
};
