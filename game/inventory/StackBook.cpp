/*
 * Keeps the id counts, the entry lists and the height cache in agreement as items join and leave.
 * Each edit turns its list index into a layout position; the cache follows it while no id is
 * repeated, and is otherwise marked stale until a later sum without repeats rebuilds it. Queries
 * split the same way: index arithmetic without repeats, a walk that skips ids already seen with
 * them.
 */
#include "game/inventory/StackBook.h"

#include <unordered_set>

void StackBook::Joined(std::uint64_t id, std::size_t layoutPosition, float height) {
    const bool hadRepeats = repeats > 0;
    if (entries.Add(id) > 1) ++repeats;
    // With a repeat present, a list index may differ from the layout position, so a direct insert
    // could land at the wrong height.
    if (hadRepeats || repeats > 0)
        heightsStale = true;
    else if (!heightsStale)
        heights.Insert(layoutPosition, height);
}

void StackBook::Left(std::uint64_t id, std::size_t layoutPosition) {
    const bool hadRepeats = repeats > 0;
    // Three entries of one id make two repeats: removing the first two entries lowers the count
    // each time, removing the last leaves it at zero.
    if (entries.Contains(id) && entries.Remove(id) > 0) --repeats;
    // When the last repeat goes, the cache has still missed the edits made meanwhile, so the
    // earlier state also forces a rebuild.
    if (hadRepeats || repeats > 0)
        heightsStale = true;
    else if (!heightsStale)
        heights.Erase(layoutPosition);
}

void StackBook::PushSettled(std::uint64_t id, float height) {
    // Called before the push, so the size is the index the entry is about to get; arriving heights
    // move up by one.
    Joined(id, settled.size(), height);
    settled.push_back(Entry{id, height});
}

void StackBook::PushArriving(std::uint64_t id, float height) {
    Joined(id, settled.size() + arriving.size(), height);
    arriving.push_back(Entry{id, height});
    arrivals.emplace_back();
}

void StackBook::EraseSettled(std::size_t index) {
    std::uint64_t id = settled[index].id;
    settled.erase(settled.begin() + static_cast<std::ptrdiff_t>(index));
    Left(id, index);
}

void StackBook::EraseArriving(std::size_t index) {
    std::uint64_t id = arriving[index].id;
    arriving.erase(arriving.begin() + static_cast<std::ptrdiff_t>(index));
    arrivals.erase(arrivals.begin() + static_cast<std::ptrdiff_t>(index));
    // With 4 settled items, arriving index 1 is layout position 5.
    Left(id, settled.size() + index);
}

std::optional<std::size_t> StackBook::FindFirst(const std::vector<Entry>& list, std::uint64_t id) const {
    if (repeats == 0) {
        // Each id is listed once: search from the top, where the asked item nearly always is.
        for (std::size_t i = list.size(); i-- > 0;)
            if (list[i].id == id) return i;
        return std::nullopt;
    }
    // With repeats the direction matters: the first entry is wanted, and a search from the top
    // could return a later one.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i;
    return std::nullopt;
}

std::size_t StackBook::LayoutCount() const {
    return repeats == 0 ? settled.size() + arriving.size() : entries.Size();
}

std::size_t StackBook::LayoutIndexOf(std::uint64_t id) const {
    // Asking for an item that is not listed yet (where will it go?) is common: answer it
    // without a search.
    if (!entries.Contains(id)) return LayoutCount();
    if (repeats == 0) {
        if (auto i = FindFirst(arriving, id)) return settled.size() + *i;
        if (auto i = FindFirst(settled, id)) return *i;
        return settled.size() + arriving.size();
    }
    // With A, B settled and A, C arriving, the second A is skipped and C gets position 2, not 3.
    std::unordered_set<std::uint64_t> seen;
    std::size_t position = 0;
    for (const auto* list : {&settled, &arriving}) {
        for (const Entry& e : *list) {
            if (!seen.insert(e.id).second) continue;
            if (e.id == id) return position;
            ++position;
        }
    }
    return position;
}

std::vector<float> StackBook::LayoutHeights() const {
    std::vector<float> out;
    out.reserve(settled.size() + arriving.size());
    if (repeats == 0) {
        for (const Entry& e : settled) out.push_back(e.height);
        for (const Entry& e : arriving) out.push_back(e.height);
        return out;
    }
    std::unordered_set<std::uint64_t> seen;
    for (const auto* list : {&settled, &arriving})
        for (const Entry& e : *list)
            if (seen.insert(e.id).second) out.push_back(e.height);
    return out;
}

StackHeights& StackBook::FreshHeights() const {
    if (heightsStale) {
        heights.Assign(LayoutHeights());
        heightsStale = false;
    }
    return heights;
}

float StackBook::LayoutHeightSum(float start, std::size_t end, std::size_t column,
                                 std::size_t columns) const {
    // A step of zero would divide by zero in the cache and never end the loop below.
    if (columns == 0) columns = 1;
    if (repeats == 0) {
        StackHeights& h = FreshHeights();
        if (end > h.Size()) end = h.Size();
        return h.Sum(start, end, column, columns);
    }
    // An item listed twice: walk the de-duplicated order as the geometry defines it.
    std::vector<float> all = LayoutHeights();
    if (end > all.size()) end = all.size();
    float sum = start;
    for (std::size_t j = column; j < end; j += columns) sum += all[j];
    return sum;
}
