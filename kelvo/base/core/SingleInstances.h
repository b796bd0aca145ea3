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

private:
    std::unordered_map<std::type_index, kiln::Ref<kiln::Component>> instances;
};

}  // namespace Kelvo::Base
