/*
 * Advances the woken particle systems once per late update, then drops those that are gone or no
 * longer alive. It is registered with the world from construction to destruction, so the world
 * must outlive it.
 */
#include "kiln/anim/ParticleSimulation.h"

#include <algorithm>

#include "kiln/anim/ParticleSystem.h"

namespace kiln {

ParticleSimulation::ParticleSimulation(World& w) : world(w) {
    world.AddSystem(*this);
}

ParticleSimulation::~ParticleSimulation() {
    world.RemoveSystem(*this);
}

// A system listed twice would be advanced twice per frame.
void ParticleSimulation::Wake(ParticleSystem& system) {
    for (const Ref<ParticleSystem>& r : alive)
        if (r.Get() == &system) return;
    alive.emplace_back(&system);
}

void ParticleSimulation::OnLateUpdate() {
    if (alive.empty()) return;
    const float step = world.GetClock().DeltaTime();
    // Systems woken while this runs join the list and are advanced from the next frame.
    const std::size_t n = alive.size();
    // Goes by index because a Wake during Simulate may move the list's storage.
    for (std::size_t i = 0; i < n; ++i)
        if (ParticleSystem* s = alive[i].Get()) s->Simulate(step);
    std::erase_if(alive, [](const Ref<ParticleSystem>& r) {
        const ParticleSystem* s = r.Get();
        return !s || !s->IsAlive();
    });
}

}  // namespace kiln
