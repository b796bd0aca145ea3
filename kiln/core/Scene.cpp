/*
 * Creates a scene's root objects and finds them by name.
 */
#include "kiln/core/Scene.h"

#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace kiln {

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string n) {
    auto object = std::make_shared<SceneObject>(world, std::move(n));
    object->scene = this;
    roots.push_back(object);
    // Needs the scene link set above: without it ParentActive() is false and the object stays
    // inactive.
    object->RefreshActive();
    return *object;
}

SceneObject* Scene::FindRoot(std::string_view n) const {
    for (auto& r : roots)
        if (r->Name() == n) return r.get();
    return nullptr;
}

}  // namespace kiln
