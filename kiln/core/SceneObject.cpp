#include "kiln/core/SceneObject.h"

#include "kiln/core/Scene.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <algorithm>
#include <iterator>

namespace kiln {

SceneObject::SceneObject(World& w, std::string n) : world(w), name(std::move(n)) {
    auto t = std::make_shared<Transform>();
    // A plain Transform has no per-frame hooks: spare the frame from finding that out.
    t->noUpdate = t->noLateUpdate = t->noFixedUpdate = true;
    transform = t.get();
    Attach(std::move(t));
}

SceneObject::~SceneObject() {
    // Normally the World unlisted everything when it removed this object. Components added
    // to it during its removal, or an object freed without ever being removed, are taken out
    // of the World's lists here so nothing points at freed memory.
    for (auto& c : components) {
        c->StopAllRoutines();
        bool listed = c->allSlot >= 0 || c->startSlot >= 0 || c->updateSlot >= 0 || c->lateSlot >= 0 ||
                      c->fixedSlot >= 0;
        if (!listed) continue;  // the usual case (and the only one once the World is gone)
        world.Unlist(*c);
        world.Unregister(*c);
    }
    // The tree below is taken apart in a loop, its deepest objects first: destructors nested
    // one in another would run out of stack on a chain of many thousands. Every object still
    // goes before its parent, as it did; one held elsewhere as well keeps its own children.
    if (!children) return;
    std::vector<std::shared_ptr<SceneObject>> below;
    for (auto& c : *children) below.push_back(std::move(c));
    for (std::size_t i = 0; i < below.size(); ++i)
        if (below[i] && below[i].use_count() == 1 && below[i]->children)
            for (auto& c : *below[i]->children) below.push_back(std::move(c));
    while (!below.empty()) below.pop_back();
}

bool SceneObject::SetLayer(int l) {
    if (l < 0 || l > 31) {
        Log::Error("Layer {} of object '{}' is outside 0..31", l, name);
        return false;
    }
    if (l != layer && transform->WatchTag() != Transform::NoWatchTag)
        if (TransformWatcher* w = world.GetTransformWatcher()) w->TransformChanged(*transform);
    layer = l;
    return true;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent) o = o->parent;
    return o->removed ? nullptr : o->scene;
}

bool SceneObject::ParentActive() const {
    if (parent) return parent->activeInHierarchy;
    return scene && scene->IsLoaded();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const bool now = activeSelf && !removed && ParentActive();
    if (now == activeInHierarchy) return;
    // The whole subtree takes its new state before any hook runs, so hooks see the hierarchy
    // as it now is: a parent's Awake finds the components of its active children.
    std::vector<std::shared_ptr<SceneObject>> changed;
    MarkActive(now, changed);
    for (auto& o : changed) {
        // A hook changed this object's state since (and that change ran its hooks).
        if (o->activeInHierarchy != now) continue;
        o->RunActiveHooks(now);
    }
}

void SceneObject::MarkActive(bool now, std::vector<std::shared_ptr<SceneObject>>& changed) {
    activeInHierarchy = now;
    changed.push_back(std::static_pointer_cast<SceneObject>(shared_from_this()));
    for (auto& child : Children())
        if ((child->activeSelf && !child->removed && now) != child->activeInHierarchy)
            child->MarkActive(now, changed);
}

void SceneObject::RunActiveHooks(bool now) {
    // Hooks may add components or children: walk by index over what exists now.
    std::size_t n = components.size();
    for (std::size_t i = 0; i < n && i < components.size(); ++i) {
        Component& c = *components[i];
        if (now) {
            if (!activeInHierarchy) break;  // an earlier hook deactivated us again
            world.WakeAndEnable(c);
        } else {
            world.Disable(c);
            c.StopAllRoutines();
        }
    }
}

Component& SceneObject::Attach(std::shared_ptr<Component> component, Requirements requirements) {
    Component& c = *component;
    if (c.owner) {
        Log::Error("Can't attach the {} of '{}' to '{}': it is attached already", c.ClassName(),
                   c.owner->name, name);
        return c;
    }
    c.owner = this;
    // What it requires goes on first, so its own hooks find it there.
    if (requirements == Requirements::Add) c.AddRequiredComponents(*this);
    components.push_back(std::move(component));
    world.Register(c);
    if (activeInHierarchy) world.WakeAndEnable(c);
    return c;
}

void SceneObject::AddMissingRequirements() {
    // Added components may require more: walk by index over a growing list.
    for (std::size_t i = 0; i < components.size(); ++i) {
        std::shared_ptr<Component> keep = components[i];
        keep->AddRequiredComponents(*this);
    }
}

void SceneObject::StopAllRoutines() {
    auto copy = components;  // a routine's frame may hold the last reference to something
    for (auto& c : copy) c->StopAllRoutines();
}

SceneObject* SceneObject::FindChild(std::string_view n) const {
    for (auto& child : Children())
        if (child->name == n) return child.get();
    for (auto& child : Children())
        if (SceneObject* found = child->FindChild(n)) return found;
    return nullptr;
}

// Searched from the end: what moves or goes is most often the newest of its siblings (a brick
// just made under the level, the top brick of a stack), and a level holds many objects.
std::shared_ptr<SceneObject> SceneObject::TakeFrom(std::vector<std::shared_ptr<SceneObject>>& siblings,
                                                   const SceneObject& object) {
    auto it = std::find_if(siblings.rbegin(), siblings.rend(), [&](auto& p) { return p.get() == &object; });
    if (it == siblings.rend()) return nullptr;
    std::shared_ptr<SceneObject> taken = std::move(*it);
    siblings.erase(std::next(it).base());
    return taken;
}

const std::vector<std::shared_ptr<SceneObject>>& SceneObject::Children() const {
    static const std::vector<std::shared_ptr<SceneObject>> none;
    return children ? *children : none;
}

std::vector<std::shared_ptr<SceneObject>>& SceneObject::ChildList() {
    if (!children) children = std::make_unique<std::vector<std::shared_ptr<SceneObject>>>();
    return *children;
}

}  // namespace kiln
