#include "kiln/core/World.h"

#include "kiln/core/Assert.h"
#include "kiln/core/HookRecording.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"

#include <algorithm>

namespace kiln {
namespace {
World* current = nullptr;
enum Hook { UpdateHook, LateHook, FixedHook };

// Tells a test's recording, when it asked for one, of the hook about to run.
void Recording(const World& world, const Component& c, RecordedHook hook) {
    if (HookRecording* r = world.FindService<HookRecording>(); r && r->running) r->running(c, hook);
}
}  // namespace

World::World(std::uint64_t seed) : routines(*this, clock), random(seed) {
    surviving = std::make_unique<Scene>(*this, "KeptAcrossLoads");
    surviving->loaded = true;
    templates = std::make_unique<Scene>(*this, "Templates");
    current = this;
}

World::~World() {
    // Objects go without hooks: the game is over. Routines are torn down first so no
    // coroutine frame outlives the components it points at.
    for (Component* c : all)
        if (c) c->StopAllRoutines();
    // The lists go with the World; objects freed below (or kept alive elsewhere) must not
    // reach back into them.
    for (Component* c : all)
        if (c) {
            c->allSlot = c->startSlot = c->updateSlot = c->lateSlot = c->fixedSlot = c->classSlot = -1;
            c->classGroup = -1;
        }
    all.clear();
    byClass.Clear();
    starts.clear();
    updates.clear();
    lates.clear();
    fixeds.clear();
    scenes.clear();
    unloading.clear();
    loading.reset();
    surviving.reset();
    templates.reset();
    destroyedObjects.clear();
    destroyedComponents.clear();
    for (auto it = serviceOrder.rbegin(); it != serviceOrder.rend(); ++it) services.erase(*it);
    if (current == this) current = nullptr;
}

World* World::Current() {
    return current;
}

void World::MakeCurrent() {
    current = this;
}

// ---------------------------------------------------------------- objects

void World::Destroy(SceneObject& object) {
    if (object.destroyed || object.removed) return;
    object.destroyed = true;
    destroyedObjects.push_back(std::static_pointer_cast<SceneObject>(object.shared_from_this()));
}

void World::Destroy(Component& c) {
    if (c.destroyed) return;
    if (!c.owner) {
        Log::Error("Can't destroy a {} that is on no object", c.ClassName());
        return;
    }
    if (&c == static_cast<Component*>(&c.Owner().GetTransform())) {
        Log::Error("Can't destroy the Transform of '{}': destroy the object instead", c.Owner().Name());
        return;
    }
    c.destroyed = true;
    destroyedComponents.push_back(std::static_pointer_cast<Component>(c.shared_from_this()));
}

void Destroy(SceneObject* object) {
    if (object) object->GetWorld().Destroy(*object);
}
void Destroy(Component* component) {
    if (component && component->IsAttached()) component->GetWorld().Destroy(*component);
}

void World::Register(Component& c) {
    ListAdd(all, c.allSlot, c);
    byClass.Add(c, c.classGroup, c.classSlot);
}

void World::Unregister(Component& c) {
    if (c.allSlot >= 0) ListRemove(all, c.allSlot), ++holes;
    byClass.Remove(c.classGroup, c.classSlot);
}

void World::WakeAndEnable(Component& c) {
    HookScope hook(*this);
    if (!c.awake) {
        c.awake = true;
        Recording(*this, c, RecordedHook::Awake);
        c.Awake();
    }
    if (c.enabled && c.owner->activeInHierarchy) Enable(c);
}

void World::Enable(Component& c) {
    if (c.live) return;  // its OnEnable already ran (a hook re-entered)
    HookScope hook(*this);
    c.live = true;
    c.OnEnable();
    if (!c.live) return;  // the hook switched it off again (and OnDisable ran)
    if (!c.started) {
        if (c.startSlot < 0) ListAdd(starts, c.startSlot, c);
        return;
    }
    ListHooks(c);
}

void World::ListHooks(Component& c) {
    if (!c.noUpdate && c.updateSlot < 0) ListAdd(updates, c.updateSlot, c);
    if (!c.noLateUpdate && c.lateSlot < 0) ListAdd(lates, c.lateSlot, c);
    if (!c.noFixedUpdate && c.fixedSlot < 0) ListAdd(fixeds, c.fixedSlot, c);
}

void World::Disable(Component& c) {
    // OnDisable pairs with an OnEnable that ran: a component switched off inside Awake
    // gets neither.
    if (!c.live) return;
    HookScope hook(*this);
    c.live = false;
    Unlist(c);
    c.OnDisable();
}

void World::Unlist(Component& c) {
    if (c.startSlot >= 0) ListRemove(starts, c.startSlot), ++holes;
    if (c.updateSlot >= 0) ListRemove(updates, c.updateSlot), ++holes;
    if (c.lateSlot >= 0) ListRemove(lates, c.lateSlot), ++holes;
    if (c.fixedSlot >= 0) ListRemove(fixeds, c.fixedSlot), ++holes;
}

void World::ListAdd(std::vector<Component*>& list, std::int32_t& slot, Component& c) {
    slot = static_cast<std::int32_t>(list.size());
    list.push_back(&c);
}

void World::ListRemove(std::vector<Component*>& list, std::int32_t& slot) {
    list[static_cast<std::size_t>(slot)] = nullptr;
    slot = -1;
}

// ---------------------------------------------------------------- frame

void World::AddSystem(WorldSystem& s) {
    if (std::find(systems.begin(), systems.end(), &s) == systems.end()) systems.push_back(&s);
}
void World::RemoveSystem(WorldSystem& s) {
    std::erase(systems, &s);
}

void World::RunFrame(float step) {
    // From inside a hook the inner frame would end the outer one's bookkeeping half-way (and
    // free objects the outer hooks still run on).
    KILN_ASSERT(!inFrame, "World::RunFrame was called from inside a frame");
    inFrame = true;
    // What was destroyed between frames goes before this frame's hooks.
    if (HasDestroyed()) {
        inEndOfFrame = true;
        RemoveDestroyed();
        inEndOfFrame = false;
    }
    // 1. clock
    float unscaled = std::min(std::max(step, 0.0f), Clock::MaximumDeltaTime);
    ++clock.frameCount;
    clock.unscaledDeltaTime = unscaled;
    clock.unscaledTime += unscaled;
    clock.deltaTime = unscaled * clock.timeScale;
    clock.time += clock.deltaTime;
    // 2. input
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnInput();
    // 3. first-frame hooks
    RunStarts();
    // 4. physics steps that are due
    while (clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-9) {
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inPhysicsStep = true;
        RunUpdates(fixeds, FixedHook);
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnPhysicsStep(clock.fixedDeltaTime);
        routines.RunPhysicsStepPhase();
        clock.inPhysicsStep = false;
    }
    // 5. per-frame hooks
    RunUpdates(updates, UpdateHook);
    // 6. routines
    routines.RunRoutinePhase();
    // 7. late per-frame hooks
    RunUpdates(lates, LateHook);
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnLateUpdate();
    // 8. render
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnRender();
    // 9. end of frame
    EndOfFrame();
    inFrame = false;
}

void World::RunStarts() {
    // Components enabled while these hooks run start next frame.
    std::size_t n = starts.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = starts[i];
        if (!c) continue;
        starts[i] = nullptr;
        c->startSlot = -1;
        c->started = true;
        Recording(*this, *c, RecordedHook::Start);
        c->Start();
        if (c->live) ListHooks(*c);
    }
    starts.erase(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (starts[i]) starts[i]->startSlot = static_cast<std::int32_t>(i);
}

namespace {

// Components live apart on the heap, so a pass over many of them is bound by memory
// latency: ask for the memory of the one a few places ahead while this one runs (its
// vtable pointer, and the first fields of its own class, which its hook likely touches).
constexpr std::size_t PrefetchAhead = 16;

inline void Prefetch(const Component* c) {
#if defined(__GNUC__)
    __builtin_prefetch(c);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + sizeof(Component));
#else
    (void)c;
#endif
}

// Components listed during the pass are called from the next one on; the list may grow
// (and move) while hooks run, so it is read by index. A class without the hook drops out of
// the list from inside its base version (Component.cpp).
template <class Call>
void Dispatch(const std::vector<Component*>& list, Call call) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + PrefetchAhead < n)
            if (const Component* ahead = list[i + PrefetchAhead]) Prefetch(ahead);
        if (Component* c = list[i]) call(c);
    }
}

}  // namespace

void World::RunUpdates(std::vector<Component*>& list, int which) {
    switch (which) {
        case UpdateHook: Dispatch(list, [](Component* c) { c->Update(); }); break;
        case LateHook: Dispatch(list, [](Component* c) { c->LateUpdate(); }); break;
        case FixedHook: Dispatch(list, [](Component* c) { c->FixedUpdate(); }); break;
    }
}

void World::EndOfFrame() {
    inEndOfFrame = true;
    RemoveDestroyed();
    if (loading) {
        float p;
        {
            HookScope building(*this);
            p = loadingBuilder->BuildSome(*loading);
        }
        if (p < 0) {
            loadFailed = true;
            AbandonLoad();
        } else if (p >= 1) {
            FinishLoad();
        } else {
            loadingOperation->progress = p;
        }
    }
    // What the waking scene destroyed (a second copy of a single component) goes now.
    RemoveDestroyed();
    {
        HookScope hook(*this);
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnEndOfFrame();
    }
    RemoveDestroyed();
    std::erase_if(unloading, [](auto& s) { return s->roots.empty(); });
    CompactLists();
    inEndOfFrame = false;
}

void World::RemoveDestroyed() {
    // Destruction hooks may destroy more: keep going until nothing is left.
    while (!destroyedObjects.empty() || !destroyedComponents.empty()) {
        auto objects = std::move(destroyedObjects);
        destroyedObjects.clear();
        for (auto& o : objects)
            if (!o->removed) RemoveObject(*o);
        auto comps = std::move(destroyedComponents);
        destroyedComponents.clear();
        for (auto& c : comps)
            if (c->owner && !c->owner->removed) RemoveComponent(*c, false);
    }
}

void World::RemoveObject(SceneObject& object) {
    std::shared_ptr<SceneObject> keep = std::static_pointer_cast<SceneObject>(object.shared_from_this());
    // Collect the subtree first: hooks below may re-parent things.
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto& child : subtree[i]->Children()) subtree.push_back(child.get());
    for (SceneObject* o : subtree) {
        bool wasActive = o->activeInHierarchy;
        o->removed = true;
        o->activeInHierarchy = false;
        for (auto& c : std::vector(o->components)) {
            if (wasActive) Disable(*c);
            c->StopAllRoutines();
        }
    }
    for (SceneObject* o : subtree)
        for (auto& c : std::vector(o->components)) RemoveComponent(*c, true);
    // Unhook from the parent or the scene; the subtree is freed with the last reference.
    if (SceneObject* p = object.parent) {
        SceneObject::TakeFrom(p->ChildList(), object);
        object.parent = nullptr;
    } else if (object.scene) {
        SceneObject::TakeFrom(object.scene->roots, object);
    }
    object.scene = nullptr;
}

void World::RemoveComponent(Component& c, bool objectGoing) {
    auto keep = std::static_pointer_cast<Component>(c.shared_from_this());
    if (!objectGoing) {
        Disable(c);
        c.StopAllRoutines();
    }
    if (c.awake) {
        HookScope hook(*this);
        c.OnDestroy();
    }
    c.StopAllRoutines();  // what OnDestroy started on it must not outlive it
    Unlist(c);
    Unregister(c);
    if (!objectGoing) std::erase_if(c.owner->components, [&](auto& ptr) { return ptr.get() == &c; });
}

void World::CompactLists() {
    std::size_t total = all.size() + starts.size() + updates.size() + lates.size() + fixeds.size();
    if (holes < 64 + total / 8) return;
    auto compact = [](std::vector<Component*>& list, std::int32_t Component::*slot) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->*slot = static_cast<std::int32_t>(w);
            ++w;
        }
        list.resize(w);
    };
    compact(all, &Component::allSlot);
    byClass.Compact([](Component& c) -> std::int32_t& { return c.classSlot; });
    compact(starts, &Component::startSlot);
    compact(updates, &Component::updateSlot);
    compact(lates, &Component::lateSlot);
    compact(fixeds, &Component::fixedSlot);
    holes = 0;
}

void World::NotifyPause(bool paused) {
    HookScope hook(*this);
    // Components made by the notice itself don't get it.
    std::size_t n = all.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = all[i]; c && c->awake && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::NotifyQuit() {
    HookScope hook(*this);
    std::size_t n = all.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = all[i]; c && c->awake && c->IsActiveAndEnabled()) c->OnApplicationQuit();
}

}  // namespace kiln
