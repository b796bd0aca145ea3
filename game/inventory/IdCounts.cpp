#include "game/inventory/IdCounts.h"

std::size_t IdCounts::Find(std::uint64_t id) const {
    if (slots.empty()) return npos;
    const std::uint64_t key = id + 1;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        if (slots[i].key == key) return i;
        if (slots[i].key == 0) return npos;
    }
}

void IdCounts::Grow() {
    std::vector<Slot> old = std::move(slots);
    std::size_t capacity = old.empty() ? 16 : old.size() * 2;
    slots.assign(capacity, Slot{});
    shift = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift;
    const std::size_t mask = capacity - 1;
    for (const Slot& s : old) {
        if (s.key == 0) continue;
        std::size_t i = Home(s.key);
        while (slots[i].key != 0) i = (i + 1) & mask;
        slots[i] = s;
    }
}

int IdCounts::Add(std::uint64_t id) {
    if (std::size_t at = Find(id); at != npos) return ++slots[at].count;
    if ((used + 1) * 4 > slots.size() * 3) Grow();  // keep at most three quarters full
    const std::uint64_t key = id + 1;
    const std::size_t mask = slots.size() - 1;
    std::size_t i = Home(key);
    while (slots[i].key != 0) i = (i + 1) & mask;
    slots[i] = Slot{key, 1};
    ++used;
    return 1;
}

int IdCounts::Remove(std::uint64_t id) {
    std::size_t at = Find(id);
    if (at == npos) return 0;
    if (--slots[at].count > 0) return slots[at].count;
    // Empty the slot and shift later members of its probe run back, so lookups need no markers.
    const std::size_t mask = slots.size() - 1;
    std::size_t hole = at;
    for (std::size_t i = (at + 1) & mask; slots[i].key != 0; i = (i + 1) & mask) {
        std::size_t home = Home(slots[i].key);
        // Move slot i into the hole unless its home lies cyclically in (hole, i].
        bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (!stays) {
            slots[hole] = slots[i];
            hole = i;
        }
    }
    slots[hole] = Slot{};
    --used;
    return 0;
}
