#pragma once
/// Searches around a component: its direct children, its ancestors, its descendants. A
/// component destroyed this frame counts as absent in every search. Searches through
/// ancestors and descendants skip objects that are switched off unless `includeInactive`.

#include <vector>

#include "kiln/core/Component.h"
#include "kiln/core/SceneObject.h"

namespace Kelvo::Base {

struct ComponentExtensions {
    /// The first T on `object` that has not been destroyed.
    template <class T>
    static T* FirstAlive(const kiln::SceneObject& object) {
        for (auto& c : object.Components())
            if (T* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }

    /// The T of the first direct child (in child order) that has one; grandchildren and the
    /// object itself are not looked at.
    template <class T>
    static T* GetComponentInDirectChildren(const kiln::Component& c) {
        for (auto& child : c.Owner().Children())
            if (T* t = FirstAlive<T>(*child)) return t;
        return nullptr;
    }
    /// For each direct child that has a T, its first T, in child order.
    template <class T>
    static std::vector<T*> GetComponentsInDirectChildren(const kiln::Component& c) {
        std::vector<T*> found;
        for (auto& child : c.Owner().Children())
            if (T* t = FirstAlive<T>(*child)) found.push_back(t);
        return found;
    }

    /// The nearest T on `c`'s object or its ancestors; `value` is always written.
    template <class T>
    static bool TryGetComponentInParent(const kiln::Component& c, T*& value, bool includeInactive = false) {
        return TryGetComponentInParent(c.Owner(), value, includeInactive);
    }
    template <class T>
    static bool TryGetComponentInParent(const kiln::SceneObject& start, T*& value,
                                        bool includeInactive = false) {
        value = nullptr;
        for (const kiln::SceneObject* o = &start; o && !value; o = o->Parent())
            if (includeInactive || o->ActiveInHierarchy()) value = FirstAlive<T>(*o);
        return value != nullptr;
    }

    /// The first T on `c`'s object or below it, the object itself first, then depth first.
    template <class T>
    static bool TryGetComponentInChildren(const kiln::Component& c, T*& value, bool includeInactive = false) {
        return TryGetComponentInChildren(c.Owner(), value, includeInactive);
    }
    template <class T>
    static bool TryGetComponentInChildren(const kiln::SceneObject& start, T*& value,
                                          bool includeInactive = false) {
        value = FindBelow<T>(start, includeInactive);
        return value != nullptr;
    }

    static bool CompareLayer(const kiln::Component& c, int layer) { return c.Owner().Layer() == layer; }

    template <class T>
    static bool HasComponent(const kiln::Component& c) {
        return FirstAlive<T>(c.Owner()) != nullptr;
    }

private:
    template <class T>
    static T* FindBelow(const kiln::SceneObject& o, bool includeInactive) {
        // An object switched off hides everything below it too.
        if (!includeInactive && !o.ActiveInHierarchy()) return nullptr;
        if (T* t = FirstAlive<T>(o)) return t;
        for (auto& child : o.Children())
            if (T* t = FindBelow<T>(*child, includeInactive)) return t;
        return nullptr;
    }
};

}  // namespace Kelvo::Base
