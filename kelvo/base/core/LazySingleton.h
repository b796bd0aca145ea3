#pragma once
/// `LazySingleton<T>`: like `Singleton<T>`, but `Instance()` makes the instance when there is
/// none: a new object named after the class, carrying a new T, kept across scene loads.
/// Creation registers the first instance and destroys duplicates exactly as `Singleton` does.

#include <typeinfo>

#include "kelvo/base/core/SingleInstances.h"
#include "kelvo/base/core/TypeName.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {

template <class T>
class LazySingleton : public kiln::Component {
    KILN_ABSTRACT(LazySingleton, kiln::Component)
public:
    /// The registered instance, else the first active T (registered as it is), else a new one.
    /// Nullptr only when there is no World to make it in.
    static T* Instance();

protected:
    /// Runs once, on the registered instance only, when it is created. Overrides call this first.
    virtual void OnAwake() {}

    void Awake() final;
};

template <class T>
T* LazySingleton<T>::Instance() {
    kiln::World* world = kiln::World::Current();
    if (!world) return nullptr;
    SingleInstances& registry = world->Service<SingleInstances>();
    if (kiln::Component* registered = registry.Get(typeid(T))) return dynamic_cast<T*>(registered);

    if (T* found = world->FindFirst<T>()) {
        registry.Set(typeid(T), *found);  // its own creation step already kept it across loads
        return found;
    }
    kiln::SceneObject& object = world->CreateObject(ShortTypeName(typeid(T)));
    T& made = object.AddComponent<T>();  // its Awake registers it
    registry.Set(typeid(T), made);
    world->KeepAcrossLoads(object);
    return &made;
}

template <class T>
void LazySingleton<T>::Awake() {
    if (GetWorld().template Service<SingleInstances>().Claim(typeid(T), *this)) OnAwake();
}

}  // namespace Kelvo::Base
