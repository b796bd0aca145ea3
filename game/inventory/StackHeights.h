#pragma once
/// `StackHeights`: the heights of a stack's items in layout order (settled items, then arriving
/// ones) with cached running sums, so asking where the next item goes costs the same for the
/// ten-thousandth item as for the first.
///
/// Design note.
/// - The stack geometries add the full heights of the items below one by one onto a start
///   value (the asked item's own lift, or a column's foot). Floating-point addition does not
///   regroup, so the cache keeps the same sequence of additions: a run remembers its start
///   value and the partial sums `start + h0`, `(start + h0) + h1`, ... and is extended only
///   forwards. A query with a start value it has not seen gets a run of its own.
/// - Items may be dealt to columns: a run sums every `columns`-th height from `column` on.
/// - Inserting or erasing a height at position p keeps the partial sums of every run that only
///   add heights below p; the rest is recomputed when next asked. Stacks grow and shrink at
///   the top and arrivals settle in order, so edits land near the end and stay cheap.
/// - A handful of runs is kept (the few kinds of brick height and the columns of a machine);
///   the least recently used goes first.

#include <cstddef>
#include <cstdint>
#include <vector>

class StackHeights {
public:
    std::size_t Size() const { return heights.size(); }
    float At(std::size_t position) const { return heights[position]; }

    /// A new height at `position` (0 ≤ position ≤ Size()).
    void Insert(std::size_t position, float height);
    void Erase(std::size_t position);
    /// Replaces every height (the inventory rebuilds when its lists were changed in ways the
    /// incremental edits can't follow).
    void Assign(std::vector<float> all);

    /// `start` plus, one at a time in order, the height at every position j < `end` with
    /// j ≡ `column` (mod `columns`); `end` ≤ Size(), `columns` ≥ 1.
    float Sum(float start, std::size_t end, std::size_t column, std::size_t columns);

    /// Most runs kept at once.
    static constexpr std::size_t MaxRuns = 16;

private:
    struct Run {
        std::size_t column = 0;
        std::size_t columns = 1;
        std::uint32_t startBits = 0;  ///< the start value, compared bit for bit
        std::vector<float> partial;  ///< partial[k]: start plus the run's first k heights
        std::uint64_t lastUsed = 0;
    };

    /// Keeps, in each run, only the partial sums that add no height at `position` or above.
    void InvalidateFrom(std::size_t position);
    Run& RunFor(float start, std::size_t column, std::size_t columns);

    std::vector<float> heights;
    std::vector<Run> runs;
    std::uint64_t useClock = 0;
};
