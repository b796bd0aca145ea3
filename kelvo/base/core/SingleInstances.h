#pragma once
/// `SingleInstances`: the World's record of which component is the one instance of each
/// single-component class (`Singleton<T>`, `LazySingleton<T>`). Kept per World rather than in
/// static fields, so every World (every test) starts with none registered.

#include <typeindex>
#include <unordered_map>

#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {

class SingleInstances : public kiln::WorldService {
public:
    explicit SingleInstances(kiln::World&) {}

    /// The registered instance of `type` while it exists; a removed one reads as none.
    kiln::Component* Get(std::type_index type) const {
        auto it = instances.find(type);
        return it == instances.end() ? nullptr : it->second.Get();
    }
    void Set(std::type_index type, kiln::Component& instance) {
        instances[type] = kiln::Ref<kiln::Component>(&instance);
    }

    /// The creation step of a single component: the first of its class to be created is
    /// registered and kept across scene loads; true when `created` is the registered one.
    /// A later duplicate has its whole object destroyed and gets false.
    bool Claim(std::type_index type, kiln::Component& created) {
        kiln::Component* registered = Get(type);
        if (!registered) {
            Set(type, created);
            created.GetWorld().KeepAcrossLoads(created.Owner());
            return true;
        }
        if (registered == &created) return true;
        created.GetWorld().Destroy(created.Owner());
        return false;
    }

private:
    std::unordered_map<std::type_index, kiln::Ref<kiln::Component>> instances;
};

}  // namespace Kelvo::Base
