#pragma once
/// `StackBook`: an inventory's bookkeeping of its two lists (settled items, arriving items) by
/// item id, kept in step with the lists themselves by `Inventory<T>`.
///
/// It answers the stack geometry's two questions without walking the lists: where an item
/// stands in the layout order (settled items, then arriving ones, an item listed twice counted
/// at its first place) and what the heights below it add up to. While no item is listed twice
/// — the case in play — positions are found by searching from the top down (the asked item is
/// nearly always the newest) and heights come from `StackHeights`. An item listed twice makes
/// the book fall back to walking the de-duplicated order, which is what the geometry defines.

#include "game/inventory/IdCounts.h"
#include "game/inventory/StackHeights.h"

#include "kiln/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class StackBook {
public:
    /// One list entry: the item's id (`Object::InstanceId`) and its full height (2 × extents y),
    /// read when it joined.
    struct Entry {
        std::uint64_t id = 0;
        float height = 0;
    };

    const std::vector<Entry>& Settled() const { return settled; }
    const std::vector<Entry>& Arriving() const { return arriving; }
    /// The routine that settles the arriving entry at `index` (none until it is set).
    kiln::RoutineHandle& ArrivalOf(std::size_t index) { return arrivals[index]; }

    void PushSettled(std::uint64_t id, float height);
    void PushArriving(std::uint64_t id, float height);
    void EraseSettled(std::size_t index);
    void EraseArriving(std::size_t index);

    /// Index of the first entry of `id` in each list.
    std::optional<std::size_t> FindSettled(std::uint64_t id) const { return FindFirst(settled, id); }
    std::optional<std::size_t> FindArriving(std::uint64_t id) const { return FindFirst(arriving, id); }

    /// Number of distinct items in the layout order.
    std::size_t LayoutCount() const;
    /// Position of `id` in the layout order; `LayoutCount()` when it is in neither list.
    std::size_t LayoutIndexOf(std::uint64_t id) const;
    /// `start` plus, added one at a time bottom first, the height of every item at a layout
    /// position j < `end` with j ≡ `column` (mod `columns`).
    float LayoutHeightSum(float start, std::size_t end, std::size_t column = 0,
                          std::size_t columns = 1) const;

private:
    std::optional<std::size_t> FindFirst(const std::vector<Entry>& list, std::uint64_t id) const;
    /// Counts a new entry of `id`; an edit at a layout position the height cache can follow
    /// is passed on to it, anything else marks the cache for a rebuild.
    void Joined(std::uint64_t id, std::size_t layoutPosition, float height);
    void Left(std::uint64_t id, std::size_t layoutPosition);
    /// The heights in layout order, de-duplicated (the fallback walk and rebuilds).
    std::vector<float> LayoutHeights() const;
    StackHeights& FreshHeights() const;

    std::vector<Entry> settled;
    std::vector<Entry> arriving;
    /// Beside `arriving`, one for each entry: a settled brick keeps no routine's room.
    std::vector<kiln::RoutineHandle> arrivals;
    IdCounts entries;  ///< entries per id, over both lists
    int repeats = 0;  ///< entries beyond the first of their id
    mutable StackHeights heights;
    mutable bool heightsStale = false;
};
