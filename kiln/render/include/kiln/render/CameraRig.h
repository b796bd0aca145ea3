#pragma once
/// `CameraRig`: the World's book of virtual cameras and impulses
/// (`world.Service<CameraRig>()`): which virtual camera a brain should show, the order in
/// which cameras were activated, and the impulses still shaking.

#include "kiln/core/World.h"
#include "kiln/render/Impulse.h"

#include <cstdint>
#include <vector>

namespace kiln {

class Camera;
class VirtualCamera;

class CameraRig : public WorldService {
public:
    explicit CameraRig(World& of) : world(of) {}

    /// A stamp later than every one given before (activation order of virtual cameras).
    std::uint64_t NextActivationStamp() { return ++activations; }

    /// The virtual camera `camera` should show: of the active, enabled virtual cameras on
    /// layers it draws, the one of highest priority, the latest activated among equals.
    VirtualCamera* LiveCandidate(const Camera& camera) const;

    void AddImpulse(const Impulse& impulse);
    /// The summed push at `at` now of the impulses on `channelMask`; impulses that have ended
    /// are dropped on the way.
    Vec3 Displacement(Vec3 at, std::int32_t channelMask);
    /// Impulses sent and not yet over (or not yet dropped).
    std::size_t ImpulseCount() const { return impulses.size(); }

private:
    World& world;
    std::uint64_t activations = 0;
    std::vector<Impulse> impulses;
};

}  // namespace kiln
