#pragma once
/// `detail::RestingBoxes`: where the physics back-end keeps the boxes it took out of Bullet,
/// private to kiln_physics. A box is its id and the box around it; the store finds the ids
/// whose boxes meet a given box. Stacks of bricks stand in columns, so the store is a grid
/// over x and z: one cell holds a column or two, and a box of the height of a stack costs one
/// look per cell. Boxes wider than a cell (floors, walls) sit in a list of their own.
///
/// No allocation once the cells a level uses exist: cells stay when they empty, and ids keep
/// their place in a vector indexed by id.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kiln/core/Math.h"

namespace kiln::detail {

class RestingBoxes {
public:
    using Id = std::int32_t;

    /// Keeps `id` with the box from `lo` to `hi`; `id` must not be kept already.
    void Add(Id id, Vec3 lo, Vec3 hi);
    void Remove(Id id);
    bool Contains(Id id) const;
    std::size_t Size() const { return count; }

    /// Appends the ids whose boxes meet (or touch) the box from `lo` to `hi`.
    void Find(Vec3 lo, Vec3 hi, std::vector<Id>& out) const;
    /// The box around every kept box; false when none is kept.
    bool Bounds(Vec3& lo, Vec3& hi) const;

private:
    struct Entry {
        Id id;
        Vec3 lo, hi;
    };
    using Cell = std::vector<Entry>;
    /// Where a box is: its cell's place in `cells` and its own in the cell (a slot for every
    /// id, so half the size of a pointer and an index).
    struct Place {
        static constexpr std::uint32_t NotKept = ~0u;
        std::uint32_t cell = NotKept;
        std::uint32_t index = 0;
    };

    static constexpr float CellSize = 2.0f;
    static std::int64_t Key(std::int32_t x, std::int32_t z);
    static std::int32_t CellOf(float v);

    /// The cell of each grid square in use, by square.
    std::unordered_map<std::int64_t, std::uint32_t> cellAt;
    /// The cells; the first holds the boxes wider than half a cell, looked at by every search.
    std::vector<Cell> cells = std::vector<Cell>(1);
    std::vector<Place> places;  ///< by id
    std::size_t count = 0;
    // The bounds shrink only when a box on their edge leaves; they are worked out again when
    // asked next.
    mutable Vec3 boundsLo{0}, boundsHi{0};
    mutable bool boundsStale = false;
};

}  // namespace kiln::detail
