#pragma once
/// `detail::RestingBoxes`: where the physics back-end keeps the boxes it took out of Bullet,
/// private to kiln_physics. A box is its id and the box around it; the store finds the ids
/// whose boxes meet a given box. Stacks of bricks stand in columns, so the store is a grid
/// over x and z: one cell holds a column or two, and a box of the height of a stack costs one
/// look per cell. Boxes wider than a cell (floors, walls) sit in a list of their own.
///
/// A cell holds ids alone: the store asks its owner for the box of an id it looks at (the
/// back-end works it out from the pose and size it keeps anyway), so a kept box costs four
/// bytes in its cell and eight in the list of places.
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

    /// Tells the store the box of a kept id.
    class Boxes {
    public:
        virtual ~Boxes() = default;
        /// The box `id` was added with: it must not change while `id` is kept.
        virtual void Box(Id id, Vec3& lo, Vec3& hi) const = 0;
    };

    explicit RestingBoxes(const Boxes& owner) : boxes(owner) {}

    /// Keeps `id`, whose box (as `Boxes` tells it) is from `lo` to `hi`; `id` must not be kept
    /// already.
    void Add(Id id, Vec3 lo, Vec3 hi);
    /// Drops `id`; its box must still be the one it was added with.
    void Remove(Id id);
    bool Contains(Id id) const;
    std::size_t Size() const { return count; }

    /// Appends the ids whose boxes meet (or touch) the box from `lo` to `hi`.
    void Find(Vec3 lo, Vec3 hi, std::vector<Id>& out) const;
    /// The box around every kept box; false when none is kept.
    bool Bounds(Vec3& lo, Vec3& hi) const;

private:
    using Cell = std::vector<Id>;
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
    const Boxes& boxes;
    std::size_t count = 0;
    // The bounds shrink only when a box on their edge leaves; they are worked out again when
    // asked next.
    mutable Vec3 boundsLo{0}, boundsHi{0};
    mutable bool boundsStale = false;
};

}  // namespace kiln::detail
