#pragma once
/// `SceneObject`: a node of a scene: a name, a layer, an active flag, components, and always a
/// `Transform` (its first component). Objects own their children; a scene owns its roots.
/// Made by `Scene::CreateObject` / `World::CreateObject` or by content loading and template
/// copies; removed at the end of the frame in which `Destroy` was called, with everything
/// below it.

#include "kiln/core/Component.h"
#include "kiln/core/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace kiln {

class Scene;
class Transform;
class World;

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string_view ClassName() const override { return "SceneObject"; }

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    /// Physics layer, 0..31. Out-of-range values are refused with an error line.
    int Layer() const { return layer; }
    bool SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf; }
    /// Active itself, all its ancestors active, in a loaded scene, not yet removed.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activating runs creation hooks (first time) and enable hooks below it; deactivating
    /// runs disable hooks and stops the routines of every component below it.
    void SetActive(bool active);

    bool IsDestroyed() const { return destroyed; }

    /// Stops every routine running on this object's components, mid-wait (its children's
    /// routines go on).
    void StopAllRoutines();

    Transform& GetTransform() const { return *transform; }
    World& GetWorld() const { return world; }
    /// The scene of this object's root (nullptr once removed).
    Scene* GetScene() const;

    // ---- components ----

    /// Adds a new T, after the components its class requires that the object lacks; on an
    /// active object their Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// What `Attach` does about the components a class requires.
    enum class Requirements {
        Add,  ///< add the missing ones first
        Later,  ///< leave them to `AddMissingRequirements` (content and copies list every component)
    };
    /// Adds a component made elsewhere (content loading, template copies). Hooks as for
    /// AddComponent.
    Component& Attach(std::shared_ptr<Component> component, Requirements requirements = Requirements::Add);
    /// Adds, after the others, each component that a component of this object requires and the
    /// object lacks. Content loading and template copies call it once all listed components are on.
    void AddMissingRequirements();

    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }
    /// Makes room for `count` components in all, so adding them wastes no memory on growth
    /// (template copies know how many they add).
    void ReserveComponents(std::size_t count) { components.reserve(count); }

    /// First component that is a T (T itself or derived), or nullptr when there is none.
    /// Destroyed ones count until removed. Like every component pointer this one stays valid
    /// until the component is removed: at the end of the frame it or its object was destroyed
    /// in (between frames: before the next frame), or when its scene is unloaded.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first; inactive ones only when asked.
    /// nullptr when none has one (always, for an inactive object unless `includeInactive`).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : Children())
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// This object first, then its ancestors (active or not); nullptr when none has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // ---- hierarchy (the Transform offers the same with poses) ----

    /// nullptr for a root of its scene.
    SceneObject* Parent() const { return parent; }
    const std::vector<std::shared_ptr<SceneObject>>& Children() const;
    /// The first object named `name` below this one: the direct children first, then each
    /// child's own search in turn. nullptr when there is none; this object itself is not looked at.
    SceneObject* FindChild(std::string_view name) const;

private:
    friend class Transform;
    friend class Scene;
    friend class World;

    /// The children's list, made if it is not there yet.
    std::vector<std::shared_ptr<SceneObject>>& ChildList();
    /// Takes `object` out of `siblings` (its parent's children or its scene's roots) keeping the
    /// others' order, and hands back its reference (nullptr when it is not there).
    static std::shared_ptr<SceneObject> TakeFrom(std::vector<std::shared_ptr<SceneObject>>& siblings,
                                                 const SceneObject& object);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : Children()) child->CollectInChildren(out, includeInactive);
    }

    /// Re-derives active-in-hierarchy for this subtree and runs the hooks of what changed:
    /// first every changed object takes its new state, then the hooks run, parents before
    /// children.
    void RefreshActive();
    /// Sets the state of this object and of every descendant whose state changes with it,
    /// listing them in hook order.
    void MarkActive(bool now, std::vector<std::shared_ptr<SceneObject>>& changed);
    /// Wakes and enables (or disables) this object's components.
    void RunActiveHooks(bool now);
    bool ParentActive() const;

    World& world;
    std::string name;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyed = false;
    bool removed = false;
    Scene* scene = nullptr;  ///< set on roots only; children belong to their root's scene
    SceneObject* parent = nullptr;
    /// Made when the first child comes: most objects (every brick) never have one.
    std::unique_ptr<std::vector<std::shared_ptr<SceneObject>>> children;
    std::vector<std::shared_ptr<Component>> components;
    Transform* transform = nullptr;
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

/// Adds each of `Ts` that `object` lacks (a component that is a T or derives from one counts).
template <class... Ts>
void RequireComponents(SceneObject& object) {
    ((object.GetComponent<Ts>() ? void() : void(object.AddComponent<Ts>())), ...);
}

}  // namespace kiln

/// Declares, inside a component class, the components it needs on its object:
/// `KILN_REQUIRES(Animator)`. Adding the component adds those first when the object lacks them
/// (with what its base class requires), whether it is added in code, by content or by a copy.
/// Requirements must not form a cycle.
#define KILN_REQUIRES(...)                                                   \
protected:                                                                   \
    void AddRequiredComponents(::kiln::SceneObject& object) const override { \
        Super::AddRequiredComponents(object);                                \
        ::kiln::RequireComponents<__VA_ARGS__>(object);                      \
    }                                                                        \
                                                                             \
private:
