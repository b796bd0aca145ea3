#include "kiln/physics/RestingBoxes.h"

#include <cmath>

namespace kiln::detail {

namespace {

bool Meet(Vec3 alo, Vec3 ahi, Vec3 blo, Vec3 bhi) {
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z &&
           blo.z <= ahi.z;
}

bool OnEdge(Vec3 lo, Vec3 hi, Vec3 boundsLo, Vec3 boundsHi) {
    return lo.x <= boundsLo.x || lo.y <= boundsLo.y || lo.z <= boundsLo.z || hi.x >= boundsHi.x ||
           hi.y >= boundsHi.y || hi.z >= boundsHi.z;
}

}  // namespace

std::int64_t RestingBoxes::Key(std::int32_t x, std::int32_t z) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
                                     static_cast<std::uint32_t>(z));
}

std::int32_t RestingBoxes::CellOf(float v) {
    // Far-off boxes share the outermost cells rather than overflow.
    float c = std::floor(v / CellSize);
    if (!(c > -1e9f)) return -1'000'000'000;
    if (c > 1e9f) return 1'000'000'000;
    return static_cast<std::int32_t>(c);
}

void RestingBoxes::Add(Id id, Vec3 lo, Vec3 hi) {
    auto slot = static_cast<std::size_t>(id);
    if (slot >= places.size()) places.resize(slot + 1);
    Vec3 half = (hi - lo) * 0.5f;
    std::uint32_t at = 0;  // the large boxes' cell
    if (half.x <= CellSize * 0.5f && half.z <= CellSize * 0.5f) {
        Vec3 mid = (lo + hi) * 0.5f;
        auto [it, made] =
            cellAt.try_emplace(Key(CellOf(mid.x), CellOf(mid.z)), static_cast<std::uint32_t>(cells.size()));
        if (made) cells.emplace_back();
        at = it->second;
    }
    Cell& cell = cells[at];
    // A cell grows by a quarter, not twice over: it holds a column or two of a stack, and
    // keeps its room when bricks leave, so room a doubling left unused would stay so.
    if (cell.size() == cell.capacity()) cell.reserve(cell.size() + cell.size() / 4 + 4);
    places[slot] = {at, static_cast<std::uint32_t>(cell.size())};
    cell.push_back({id, lo, hi});
    if (count++ == 0) {
        boundsLo = lo;
        boundsHi = hi;
        boundsStale = false;
    } else if (!boundsStale) {
        boundsLo = glm::min(boundsLo, lo);
        boundsHi = glm::max(boundsHi, hi);
    }
}

void RestingBoxes::Remove(Id id) {
    Place& p = places[static_cast<std::size_t>(id)];
    Cell& cell = cells[p.cell];
    const Entry& gone = cell[p.index];
    if (!boundsStale && OnEdge(gone.lo, gone.hi, boundsLo, boundsHi)) boundsStale = true;
    if (p.index + 1 != cell.size()) {
        cell[p.index] = cell.back();
        places[static_cast<std::size_t>(cell[p.index].id)].index = p.index;
    }
    cell.pop_back();
    p = Place{};
    --count;
}

bool RestingBoxes::Contains(Id id) const {
    auto slot = static_cast<std::size_t>(id);
    return slot < places.size() && places[slot].cell != Place::NotKept;
}

void RestingBoxes::Find(Vec3 lo, Vec3 hi, std::vector<Id>& out) const {
    if (count == 0) return;
    for (const Entry& e : cells[0])
        if (Meet(lo, hi, e.lo, e.hi)) out.push_back(e.id);
    // A small box sits in the cell of its middle and reaches at most half a cell beyond it.
    const float reach = CellSize * 0.5f;
    std::int32_t x0 = CellOf(lo.x - reach), x1 = CellOf(hi.x + reach);
    std::int32_t z0 = CellOf(lo.z - reach), z1 = CellOf(hi.z + reach);
    if (static_cast<std::int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<std::int64_t>(cellAt.size())) {
        // A box wider than the cells in use: look at every cell once.
        for (std::size_t c = 1; c < cells.size(); ++c)
            for (const Entry& e : cells[c])
                if (Meet(lo, hi, e.lo, e.hi)) out.push_back(e.id);
        return;
    }
    for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t z = z0; z <= z1; ++z) {
            auto it = cellAt.find(Key(x, z));
            if (it == cellAt.end()) continue;
            for (const Entry& e : cells[it->second])
                if (Meet(lo, hi, e.lo, e.hi)) out.push_back(e.id);
        }
    }
}

bool RestingBoxes::Bounds(Vec3& lo, Vec3& hi) const {
    if (count == 0) return false;
    if (boundsStale) {
        bool first = true;
        auto take = [&](const Cell& cell) {
            for (const Entry& e : cell) {
                boundsLo = first ? e.lo : glm::min(boundsLo, e.lo);
                boundsHi = first ? e.hi : glm::max(boundsHi, e.hi);
                first = false;
            }
        };
        for (const Cell& cell : cells) take(cell);
        boundsStale = false;
    }
    lo = boundsLo;
    hi = boundsHi;
    return true;
}

}  // namespace kiln::detail
