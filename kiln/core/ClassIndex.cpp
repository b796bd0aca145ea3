/*
 * Groups components by their exact runtime class and hands each one its group and slot numbers, so
 * removal needs no search. Removing leaves a null hole, which keeps the other slots valid until
 * compaction closes the gaps and rewrites them.
 */
#include "kiln/core/ClassIndex.h"

#include "kiln/core/Component.h"

namespace kiln {

void ClassIndex::Add(Component& c, std::int32_t& group, std::int32_t& slot) {
    auto [it, made] =
        groupOfClass.try_emplace(std::type_index(typeid(c)), static_cast<std::int32_t>(groups.size()));
    if (made) groups.emplace_back();
    group = it->second;
    std::vector<Component*>& members = groups[static_cast<std::size_t>(group)].members;
    slot = static_cast<std::int32_t>(members.size());
    members.push_back(&c);
}

void ClassIndex::Remove(std::int32_t& group, std::int32_t& slot) {
    if (group < 0 || slot < 0) return;
    Group& g = groups[static_cast<std::size_t>(group)];
    g.members[static_cast<std::size_t>(slot)] = nullptr;
    ++g.holes;
    group = -1;
    slot = -1;
}

void ClassIndex::Compact(std::int32_t& (*slotOf)(Component&)) {
    for (Group& g : groups) {
        if (g.holes == 0) continue;
        std::size_t w = 0;
        for (Component* c : g.members) {
            if (!c) continue;
            // Packing in place works because w never passes the read position: {a, null, b}
            // becomes {a, b}, and b's slot goes from 2 to 1.
            g.members[w] = c;
            slotOf(*c) = static_cast<std::int32_t>(w);
            ++w;
        }
        g.members.resize(w);
        g.holes = 0;
    }
}

void ClassIndex::Clear() {
    groups.clear();
    groupOfClass.clear();
    kindsOf.clear();
}

}  // namespace kiln
