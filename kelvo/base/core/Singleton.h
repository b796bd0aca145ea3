#pragma once
/// `Singleton<T>`: base of a component class with one instance, reached through `T::Instance()`.
/// The instance must be in a scene already: `Instance()` finds it but never makes one (see
/// `LazySingleton` for that). The first instance created registers itself and survives scene
/// loads; a later one (the copy in a scene loaded again) destroys its whole object when it is
/// created, so the first keeps its state. Derived classes set themselves up in `OnAwake`.

#include <typeinfo>
#include <vector>

#include "kelvo/base/core/SingleInstances.h"
#include "kelvo/base/core/SingletonSearch.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {

template <class T>
class Singleton : public kiln::Component {
    KILN_ABSTRACT(Singleton, kiln::Component)
public:
    /// The registered instance; when there is none, the first active T of the loaded scenes,
    /// which is then registered and kept across loads. None (with an error line) when no T is
    /// active; nothing is cached then, so the next read searches again.
    static T* Instance();

protected:
    /// Runs once, on the registered instance only, when it is created. Overrides call this first.
    virtual void OnAwake() {}

    /// Registers the first instance; a duplicate destroys its object instead of setting up.
    void Awake() final;
};

template <class T>
T* Singleton<T>::Instance() {
    kiln::World* world = kiln::World::Current();
    if (!world) {
        kiln::Log::Error("Can't find any instance of singleton");
        return nullptr;
    }
    SingleInstances& registry = world->Service<SingleInstances>();
    if (kiln::Component* registered = registry.Get(typeid(T))) return dynamic_cast<T*>(registered);

    T* first = FirstFoundSingleton(world->FindAll<T>());
    if (!first) return nullptr;
    registry.Set(typeid(T), *first);
    world->KeepAcrossLoads(first->Owner());
    return first;
}

template <class T>
void Singleton<T>::Awake() {
    if (GetWorld().template Service<SingleInstances>().Claim(typeid(T), *this)) OnAwake();
}

}  // namespace Kelvo::Base
