#pragma once
/// `Instantiate`: copies of objects, from templates or from live objects.
///
/// Design note.
/// - The copy is the source's whole tree: names, layers, active flags, local poses,
///   components with their enabled flags and every reflected field. Run-time state that is
///   not reflected is not copied, and neither are an event's run-time listeners (its wired
///   responses are).
/// - References that point inside the copied tree (objects, components, event targets and
///   reference arguments) point at the copies; references outside it (other objects,
///   template objects, assets) stay as they are.
/// - Copies are made with `Object::NewOfSameClass` and filled field by field through
///   reflection, never through text, so a copy costs about what making the objects costs.
/// - The tree is switched on only when every field is set: creation and enable hooks run
///   inside the call, in tree order, when the copy lands in a loaded scene and its parent is
///   active. A source whose root is inactive gives an inactive copy (its hooks run when it is
///   first activated).
/// - With no parent the copy is a root of the active scene.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/SceneObject.h"

#include <type_traits>

namespace kiln {

class Transform;

/// A copy of `source` under `parent` (nullptr: a root of the active scene), placed at the
/// given world position and rotation; its local scale is the source's.
SceneObject& Instantiate(const SceneObject& source, Transform* parent, Vec3 worldPosition,
                         Quat worldRotation);

/// A copy of `source` under `parent` with the source's local pose.
SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr);

namespace detail {
Component& InstantiateComponent(const Component& source, Transform* parent, bool worldPose, Vec3 position,
                                Quat rotation);
template <class T>
constexpr bool CanCopy() {
    return std::is_same_v<decltype(&T::NewOfSameClass), std::shared_ptr<Object> (T::*)() const>;
}
}  // namespace detail

/// Copies the object of `sourceComponent` (with its tree) as above and returns the copy of
/// that component. T is a concrete class (KILN_OBJECT); for an abstract base, copy the object
/// and look the component up.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& sourceComponent, Transform* parent,
                                                        Vec3 worldPosition, Quat worldRotation) {
    static_assert(detail::CanCopy<T>(), "Instantiate<T> needs a class that declares KILN_OBJECT");
    return static_cast<T&>(
        detail::InstantiateComponent(sourceComponent, parent, true, worldPosition, worldRotation));
}

template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& sourceComponent,
                                                        Transform* parent = nullptr) {
    static_assert(detail::CanCopy<T>(), "Instantiate<T> needs a class that declares KILN_OBJECT");
    return static_cast<T&>(
        detail::InstantiateComponent(sourceComponent, parent, false, Vec3(0), QuatIdentity));
}

}  // namespace kiln
