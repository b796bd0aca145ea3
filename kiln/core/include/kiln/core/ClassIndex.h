#pragma once
/// `ClassIndex`: the World's components grouped by their concrete class, so that a search for
/// one kind of component (every canvas, every finger listener) visits only the classes of that
/// kind and their members, never every component of the World. Whether a class is of a kind is
/// found once, from one of its members, and remembered.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kiln {

class Component;

class ClassIndex {
public:
    /// Lists `c` with its class; `slot` and `group` are the component's own bookkeeping.
    void Add(Component& c, std::int32_t& group, std::int32_t& slot);
    /// Takes `c` out again (its entry becomes a hole until `Compact`).
    void Remove(std::int32_t& group, std::int32_t& slot);
    /// Closes the holes; `slotOf` gives the member's slot field to renumber.
    void Compact(std::int32_t& (*slotOf)(Component&));
    void Clear();

    /// Calls `visit(Component&, T&)` for every listed component that is a T, class by class in
    /// the order the classes were first seen, members in the order they were listed. Returns
    /// how many classes had members that are T.
    template <class T, class Visit>
    std::size_t ForEach(Visit&& visit) const {
        std::vector<signed char>& kinds = kindsOf[std::type_index(typeid(T))];
        kinds.resize(groups.size(), Unknown);
        std::size_t contributing = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (kinds[g] == Unknown) {
                Component* sample = groups[g].Sample();
                if (!sample) continue;  // no member to ask now; asked again next time
                kinds[g] = dynamic_cast<T*>(sample) ? Yes : No;
            }
            if (kinds[g] == No) continue;
            bool any = false;
            for (Component* c : groups[g].members)
                if (c) {
                    visit(*c, *As<T>(c));
                    any = true;
                }
            contributing += any;
        }
        return contributing;
    }

private:
    static constexpr signed char Unknown = -1, No = 0, Yes = 1;
    /// `c` as a T, where its group's class is known to be one. Every member of a group has the
    /// same concrete class, so a T derived from Component converts by a fixed offset; only an
    /// interface beside Component needs the run-time cast.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    struct Group {
        std::vector<Component*> members;
        std::size_t holes = 0;
        Component* Sample() const {
            for (Component* c : members)
                if (c) return c;
            return nullptr;
        }
    };
    std::vector<Group> groups;
    std::unordered_map<std::type_index, std::int32_t> groupOfClass;
    /// Per kind asked for: per group, whether its class is of that kind.
    mutable std::unordered_map<std::type_index, std::vector<signed char>> kindsOf;
};

}  // namespace kiln
