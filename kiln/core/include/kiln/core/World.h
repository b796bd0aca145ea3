#pragma once
/// `World`: the running game: scenes, clock, routines, the shared random generator, and the
/// frame. The windowed and the headless loop both call `RunFrame`, which runs in this order:
///
/// 1. clock: game time advances by the frame step × time scale;
/// 2. input: systems poll their devices (`WorldSystem::OnInput`);
/// 3. first-frame hooks (`Start`) of components enabled since the last frame;
/// 4. physics steps while one is due (0.02 s of game time each): `FixedUpdate` hooks, then the
///    systems' step (`OnPhysicsStep`: sync, step, trigger notices), then routines waiting for
///    a physics step;
/// 5. `Update` hooks;
/// 6. routines that are due;
/// 7. `LateUpdate` hooks;
/// 8. render (`OnRender`, windowed only);
/// 9. end of frame: objects and components destroyed this frame are removed; a scene load
///    builds its next slice and, when complete, replaces the open scenes (what the waking
///    scene destroys goes right after, so it runs no frame).
///
/// Objects destroyed between frames (by test or start-up code) are removed at the top of the
/// next `RunFrame`, before any of its hooks, so they too run no frame after their destruction.
///
/// Hooks run in creation order. The World that exists is the `Current` one (tests make a
/// fresh one per test); there is no other global state in the runtime.

#include "kiln/core/ClassIndex.h"
#include "kiln/core/Clock.h"
#include "kiln/core/Random.h"
#include "kiln/core/RoutineScheduler.h"
#include "kiln/core/Scene.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/TraceSink.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kiln {

class Component;
class Transform;

/// A runtime module that takes part in the frame (physics, input, rendering).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnInput() {}
    virtual void OnPhysicsStep(float /*step*/) {}
    /// After the late per-frame hooks (step 7), before the render step.
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
};

/// Told when a watched transform (one given a watch tag, see `Transform::SetWatchTag`) may have
/// moved, or its object changed layer. Physics watches the transforms of its colliders so that
/// a step syncs only the colliders that changed, however many rest.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    virtual void TransformChanged(Transform& t) = 0;
    /// Asks for the memory `TransformChanged(t)` will read, a little before it is called.
    virtual void Prefetch(const Transform& /*t*/) const {}
};

/// A per-World module object made on first use (`World::Service<T>()`): the physics world,
/// the input state, the renderer. It is made with the World and destroyed after all objects.
class WorldService {
public:
    virtual ~WorldService() = default;
};

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The World being run, or nullptr.
    static World* Current();
    /// Makes this World the one `Current()` answers again, after a scratch World (one made to
    /// check content beside a running game) came and went.
    void MakeCurrent();

    Clock& GetClock() { return clock; }
    const Clock& GetClock() const { return clock; }
    RoutineScheduler& Routines() { return routines; }
    Random& SharedRandom() { return random; }

    /// The World's one T, made on first use as `T(World&)`; T derives from WorldService. It
    /// lives as long as the World.
    template <class T>
    T& Service() {
        auto it = services.find(std::type_index(typeid(T)));
        if (it == services.end()) {
            auto made = std::make_unique<T>(*this);
            T& ref = *made;
            serviceOrder.push_back(std::type_index(typeid(T)));
            services.emplace(std::type_index(typeid(T)), std::move(made));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    /// The World's T if it was made, else nullptr.
    template <class T>
    T* FindService() const {
        auto it = services.find(std::type_index(typeid(T)));
        return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // ---- scenes ----

    /// A new, loaded, empty scene that becomes the active one.
    Scene& CreateScene(std::string name);
    /// The scene new objects go to: the one loaded last.
    Scene& ActiveScene();
    /// Objects that survive scene loads live here.
    Scene& SurvivingScene() { return *surviving; }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes; }
    /// A scene that is never loaded: objects kept here (templates) never wake.
    Scene& TemplateScene() { return *templates; }
    /// Marks the root of `object` to survive scene loads (moves it to the surviving scene).
    void KeepAcrossLoads(SceneObject& object);

    /// Gives the World a way to build scenes by name (content does).
    using SceneBuilderFactory = std::function<std::unique_ptr<SceneBuilder>(std::string_view name)>;
    void SetSceneBuilderFactory(SceneBuilderFactory f) { builderFactory = std::move(f); }
    /// Loads scene `name` in place of the open scenes, building a slice at the end of each
    /// frame; when done, the open scenes' objects are destroyed (survivors aside) and the new
    /// scene's objects wake. Progress and completion are reported through the operation.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string name);
    /// The same, built at once: the new scene is loaded when this returns; the old scenes'
    /// objects go at the end of the frame (called between frames: at once, before the new
    /// scene wakes; from inside a hook between frames: before the next frame). Returns false
    /// (logged) when the scene can't be built.
    bool LoadScene(std::string name);
    /// A scene load that spanned frames failed to build (its error is in the log).
    bool LoadFailed() const { return loadFailed; }

    /// A new root object in the active scene.
    SceneObject& CreateObject(std::string name);

    /// Marks for removal at the end of the frame (between frames: before the next frame): the
    /// object with everything below it.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    /// Every active and enabled component that is a T (or derived), in creation order. Visits
    /// only the components of the classes that are T (see `ClassIndex`).
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<std::pair<std::int32_t, T*>> found;
        const std::size_t classes = byClass.ForEach<T>([&](Component& c, T& t) {
            if (c.IsActiveAndEnabled()) found.emplace_back(c.allSlot, &t);
        });
        // One class's members are listed in creation order already; several are interleaved.
        if (classes > 1)
            std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<T*> out;
        out.reserve(found.size());
        for (auto& f : found) out.push_back(f.second);
        return out;
    }
    /// The first of `FindAll<T>()` (the earliest made), without building the list; nullptr
    /// when no T is active and enabled.
    template <class T>
    T* FindFirst() const {
        std::int32_t firstSlot = -1;
        T* first = nullptr;
        byClass.ForEach<T>([&](Component& c, T& t) {
            if ((firstSlot < 0 || c.allSlot < firstSlot) && c.IsActiveAndEnabled()) {
                firstSlot = c.allSlot;
                first = &t;
            }
        });
        return first;
    }
    /// Every live component, active or not, in creation order (holes are nullptr).
    const std::vector<Component*>& AllComponents() const { return all; }

    // ---- frame ----

    void AddSystem(WorldSystem& system);
    void RemoveSystem(WorldSystem& system);

    /// Runs one frame of `step` seconds of unscaled time (see the order above).
    void RunFrame(float step);
    /// Whether `RunFrame` is between its first and last step (for assertions).
    bool InFrame() const { return inFrame; }

    /// The app's notices: sent to every enabled component on an active object.
    void NotifyPause(bool paused);
    void NotifyQuit();

    /// The frame rate the game asks for; the windowed loop honours it (headless ignores it).
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    /// Asks the loop to end after this frame.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    /// The one transform watcher (physics), or none; it is not owned and must outlive its use.
    TransformWatcher* GetTransformWatcher() const { return transformWatcher; }
    void SetTransformWatcher(TransformWatcher* watcher) { transformWatcher = watcher; }

    /// The event trace, or none while tracing is off (the app's default).
    TraceSink* Trace() const { return trace; }
    /// Sets (or with none, clears) the sink; it is not owned and must outlive its use.
    void SetTrace(TraceSink* sink) { trace = sink; }

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    friend class Scene;
    friend class RoutineScheduler;

    /// Counts the game hooks and routine steps on the call stack, so removals that free
    /// objects wait while one of them may still be running.
    struct HookScope {
        explicit HookScope(World& w) : world(w) { ++world.hookDepth; }
        ~HookScope() { --world.hookDepth; }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;
        World& world;
    };
    /// Removing destroyed objects now frees nothing that running code still uses.
    bool RemovalSafe() const { return hookDepth == 0 && (!inFrame || inEndOfFrame); }

    // Bookkeeping called by objects and components as their state changes.
    void Register(Component& c);
    void WakeAndEnable(Component& c);  ///< the object became active in the hierarchy
    void Disable(Component& c);  ///< the object became inactive, or the component disabled
    void Enable(Component& c);  ///< the component enabled on an active object
    void Unlist(Component& c);
    /// Out of `all` and the class index (the component is going).
    void Unregister(Component& c);

    void ListHooks(Component& c);  ///< into the per-frame lists of the hooks it has
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, int which);
    void EndOfFrame();
    void RemoveDestroyed();
    bool HasDestroyed() const { return !destroyedObjects.empty() || !destroyedComponents.empty(); }
    void RemoveObject(SceneObject& object);
    void RemoveComponent(Component& c, bool objectGoing);
    void FinishLoad();
    /// Ends the load in progress as failed and removes what it built so far.
    void AbandonLoad();
    void CompactLists();

    static void ListAdd(std::vector<Component*>& list, std::int32_t& slot, Component& c);
    static void ListRemove(std::vector<Component*>& list, std::int32_t& slot);

    Clock clock;
    RoutineScheduler routines;
    Random random;

    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> surviving;
    std::unique_ptr<Scene> templates;
    std::vector<std::unique_ptr<Scene>> unloading;  ///< replaced scenes whose objects are still going
    std::unique_ptr<Scene> loading;
    std::unique_ptr<SceneBuilder> loadingBuilder;
    std::shared_ptr<SceneLoadOperation> loadingOperation;
    SceneBuilderFactory builderFactory;

    std::vector<Component*> all, starts, updates, lates, fixeds;
    ClassIndex byClass;  ///< the members of `all` by class, for FindAll and FindFirst
    std::size_t holes = 0;
    std::vector<std::shared_ptr<SceneObject>> destroyedObjects;
    std::vector<std::shared_ptr<Component>> destroyedComponents;
    std::vector<WorldSystem*> systems;

    std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services;
    std::vector<std::type_index> serviceOrder;  ///< destroyed in reverse order of making

    std::uint64_t poseClock = 0;  ///< stamps transform changes (see Transform::PoseVersion)
    int hookDepth = 0;

    int targetFrameRate = -1;
    TraceSink* trace = nullptr;
    TransformWatcher* transformWatcher = nullptr;
    bool quitRequested = false;
    bool inFrame = false;
    bool inEndOfFrame = false;
    bool loadFailed = false;
};

/// Destroys through the object's own World.
void Destroy(SceneObject* object);
void Destroy(Component* component);

}  // namespace kiln
