#pragma once

#include "kelvo/base/extensions/ComponentExtensions.h"
#include "kiln/core/SceneObject.h"

namespace Kelvo::Base {

/// The component searches of `ComponentExtensions`, starting at a scene object.
struct SceneObjectExtensions {
    /// The object's T, or a T newly added to it when it has none.
    template <class T>
    static T& AddOrGetComponent(kiln::SceneObject& object) {
        if (T* t = ComponentExtensions::FirstAlive<T>(object)) return *t;
        return object.AddComponent<T>();
    }
    template <class T>
    static bool TryGetComponentInParent(const kiln::SceneObject& object, T*& value,
                                        bool includeInactive = false) {
        return ComponentExtensions::TryGetComponentInParent(object, value, includeInactive);
    }
    template <class T>
    static bool TryGetComponentInChildren(const kiln::SceneObject& object, T*& value,
                                          bool includeInactive = false) {
        return ComponentExtensions::TryGetComponentInChildren(object, value, includeInactive);
    }
};

}  // namespace Kelvo::Base
