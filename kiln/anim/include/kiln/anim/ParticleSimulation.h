#pragma once
/// `ParticleSimulation`: advances the World's live particle systems once per frame, after the
/// late per-frame hooks and before the render step (`world.Service<ParticleSimulation>()`). A
/// system joins when it starts emitting or emits, and leaves once nothing of it is alive.

#include <vector>

#include "kiln/core/Ref.h"
#include "kiln/core/World.h"

namespace kiln {

class ParticleSystem;

class ParticleSimulation : public WorldService, public WorldSystem {
public:
    explicit ParticleSimulation(World& world);
    ~ParticleSimulation() override;

    /// Visits `system` each frame from now on while it is alive (joining twice is harmless).
    void Wake(ParticleSystem& system);
    /// Systems being visited.
    std::size_t AliveCount() const { return alive.size(); }

    void OnLateUpdate() override;

private:
    World& world;
    std::vector<Ref<ParticleSystem>> alive;
};

}  // namespace kiln
