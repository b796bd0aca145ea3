#include "kiln/core/Component.h"

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace kiln {

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}
World& Component::GetWorld() const {
    return owner->GetWorld();
}
const std::string& Component::Name() const {
    return owner->Name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    if (!owner || !owner->ActiveInHierarchy() || !awake) return;
    if (on)
        GetWorld().Enable(*this);
    else
        GetWorld().Disable(*this);
}

// The base versions run only for classes that lack the hook: remember that, and leave the
// frame's list for good (the frame reads the lists by index, so a hole is safe mid-pass).
void Component::Update() {
    noUpdate = true;
    World& w = GetWorld();
    if (updateSlot >= 0) World::ListRemove(w.updates, updateSlot), ++w.holes;
}
void Component::LateUpdate() {
    noLateUpdate = true;
    World& w = GetWorld();
    if (lateSlot >= 0) World::ListRemove(w.lates, lateSlot), ++w.holes;
}
void Component::FixedUpdate() {
    noFixedUpdate = true;
    World& w = GetWorld();
    if (fixedSlot >= 0) World::ListRemove(w.fixeds, fixedSlot), ++w.holes;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner || !owner->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started on {} of '{}': the object is inactive", ClassName(),
                   owner ? owner->Name() : std::string("(unattached)"));
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.State().lock();
    if (s && s->owner == this) GetWorld().Routines().Stop(s);
}

void Component::StopAllRoutines() {
    if (!routines || routines->empty()) return;
    auto copy = *routines;  // stopping edits the list
    for (auto& s : copy) GetWorld().Routines().Stop(s);
}

}  // namespace kiln
