/*
 * Answers height sums from stored runs, each identified by its start value, column and column
 * count. A query finds or creates its run, extends the partial sums only as far as needed and
 * reads one of them. Edits shorten the runs instead of recomputing them, so the work waits for the
 * next query.
 */
#include "game/inventory/StackHeights.h"

#include <algorithm>
#include <bit>

namespace {

/// How many of a run's heights lie below `end`: positions column, column + columns, ...
std::size_t TermsBelow(std::size_t end, std::size_t column, std::size_t columns) {
    // Rounds up: for end 8, column 1 and 3 columns, (7 + 2) / 3 = 3 terms, at positions 1, 4 and
    // 7. The comparison keeps the unsigned subtraction from wrapping.
    return end > column ? (end - column + columns - 1) / columns : 0;
}

}  // namespace

void StackHeights::Insert(std::size_t position, float height) {
    heights.insert(heights.begin() + static_cast<std::ptrdiff_t>(position), height);
    InvalidateFrom(position);
}

void StackHeights::Erase(std::size_t position) {
    heights.erase(heights.begin() + static_cast<std::ptrdiff_t>(position));
    InvalidateFrom(position);
}

void StackHeights::Assign(std::vector<float> all) {
    heights = std::move(all);
    runs.clear();
}

void StackHeights::InvalidateFrom(std::size_t position) {
    for (Run& run : runs) {
        // An edit at position 5 with column 0 of 2 keeps the start and the sums over positions 0,
        // 2 and 4: four values.
        std::size_t keep = TermsBelow(position, run.column, run.columns) + 1;  // + the start
        if (run.partial.size() > keep) run.partial.resize(keep);
    }
}

StackHeights::Run& StackHeights::RunFor(float start, std::size_t column, std::size_t columns) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(start);
    ++useClock;
    for (Run& run : runs) {
        if (run.startBits == bits && run.column == column && run.columns == columns) {
            run.lastUsed = useClock;
            return run;
        }
    }
    Run* slot = nullptr;
    if (runs.size() < MaxRuns) {
        slot = &runs.emplace_back();
    } else {
        slot = &*std::min_element(runs.begin(), runs.end(),
                                  [](const Run& a, const Run& b) { return a.lastUsed < b.lastUsed; });
    }
    slot->column = column;
    slot->columns = columns;
    slot->startBits = bits;
    // The start value is partial[0], so a sum of no terms has an answer and back() below has a
    // value to extend.
    slot->partial.assign(1, start);
    slot->lastUsed = useClock;
    return *slot;
}

float StackHeights::Sum(float start, std::size_t end, std::size_t column, std::size_t columns) {
    Run& run = RunFor(start, column, columns);
    const std::size_t terms = TermsBelow(end, column, columns);
    // With three partial sums held and four terms asked, this adds the run's heights for k = 2 and
    // k = 3.
    while (run.partial.size() <= terms) {
        std::size_t k = run.partial.size() - 1;
        run.partial.push_back(run.partial.back() + heights[column + k * columns]);
    }
    return run.partial[terms];
}
