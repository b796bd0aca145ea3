#include "kiln/core/Component.h"

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace kiln {

Transform& Component::GetTransform() const {
    return Owner().GetTransform();
}
World& Component::GetWorld() const {
    return Owner().GetWorld();
}
const std::string& Component::Name() const {
    return Owner().Name();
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

// Its object's removal and the World's end stop its routines first; any still listed here are
// stopped now, so no routine outlives its owner.
Component::~Component() {
    StopAllRoutines();
}

std::size_t Component::RoutineCount() const {
    std::size_t n = 0;
    for (const RoutineState* s = firstRoutine; s; s = s->nextOnOwner) ++n;
    return n;
}

void Component::StopAllRoutines() {
    if (!firstRoutine) return;
    // Stopping edits the list, and a stopped routine's frame may stop others as it goes: stop
    // the ones listed now, each held until its turn, oldest first (the newest heads the list).
    // Each is stopped through its own World: a component being destroyed may have no owner
    // left to ask.
    std::vector<std::shared_ptr<RoutineState>> listed;
    for (RoutineState* s = firstRoutine; s; s = s->nextOnOwner) listed.push_back(s->self);
    for (auto s = listed.rbegin(); s != listed.rend(); ++s) (*s)->world->Routines().Stop(*s);
}

}  // namespace kiln
