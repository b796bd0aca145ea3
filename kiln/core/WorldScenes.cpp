// The World's scenes: the open ones, the ones kept across loads, and loading a scene in place
// of the open ones.
#include "kiln/core/World.h"

#include "kiln/core/Log.h"

namespace kiln {

Scene& World::CreateScene(std::string name) {
    scenes.push_back(std::make_unique<Scene>(*this, std::move(name)));
    scenes.back()->loaded = true;
    return *scenes.back();
}

Scene& World::ActiveScene() {
    if (scenes.empty()) return CreateScene("Scene");
    return *scenes.back();
}

SceneObject& World::CreateObject(std::string name) {
    return ActiveScene().CreateObject(std::move(name));
}

void World::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent) root = root->parent;
    Scene* from = root->scene;
    if (from == templates.get()) {
        Log::Error("Can't keep '{}' across scene loads: it is a template, not a scene object", root->Name());
        return;
    }
    if (!from || from == surviving.get() || root->removed) return;
    std::shared_ptr<SceneObject> kept = SceneObject::TakeFrom(from->roots, *root);
    if (!kept) return;
    surviving->roots.push_back(std::move(kept));
    root->scene = surviving.get();
    root->RefreshActive();  // a root of a scene still loading wakes now
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    std::unique_ptr<SceneBuilder> builder = builderFactory ? builderFactory(name) : nullptr;
    if (!builder) {
        Log::Error("Can't load scene '{}': there is no such scene", name);
        op->failed = op->isDone = true;
        return op;
    }
    if (loading) {
        Log::Warning("Scene load of '{}' replaces the unfinished load of '{}'", name, loading->Name());
        AbandonLoad();
    }
    loading = std::make_unique<Scene>(*this, name);
    loadingBuilder = std::move(builder);
    loadingOperation = op;
    return op;
}

bool World::LoadScene(std::string name) {
    auto op = LoadSceneAsync(std::move(name));
    if (op->failed) return false;
    float p = 0;
    {
        HookScope building(*this);
        while (p >= 0 && p < 1) p = loadingBuilder->BuildSome(*loading);
    }
    if (p < 0) {
        AbandonLoad();
        return false;
    }
    FinishLoad();
    return true;
}

void World::AbandonLoad() {
    loadingOperation->failed = loadingOperation->isDone = true;
    // The half-built scene was never loaded, so its objects go without hooks.
    for (auto& root : std::vector(loading->roots)) RemoveObject(*root);
    loading.reset();
    loadingBuilder.reset();
    loadingOperation.reset();
}

void World::FinishLoad() {
    // Detach the load first: the waking scene's hooks may start the next one.
    std::shared_ptr<SceneLoadOperation> op = std::move(loadingOperation);
    std::unique_ptr<Scene> done = std::move(loading);
    loadingOperation.reset();
    loadingBuilder.reset();
    // The open scenes go; their objects leave at the end of this frame (or now, when nothing
    // that could still be using them is running), survivors aside.
    for (auto& scene : scenes) {
        for (auto& root : scene->roots) Destroy(*root);
        unloading.push_back(std::move(scene));
    }
    scenes.clear();
    if (RemovalSafe()) RemoveDestroyed();
    Scene& s = *done;
    scenes.push_back(std::move(done));
    s.loaded = true;
    op->progress = 1;
    op->isDone = true;
    for (auto& root : std::vector(s.roots)) root->RefreshActive();
}

}  // namespace kiln
