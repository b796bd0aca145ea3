#pragma once

#include <array>
#include <vector>

#include "kiln/core/Math.h"

namespace kiln {

/// An oriented box in world space, given by its eight corners.
using NavBox = std::array<Vec3, 8>;

/// What a navigation mesh is built from, in world space: solid boxes whose upward faces agents
/// may walk on, and obstacle boxes whose footprint is taken out of the walkable ground (and
/// then kept clear by the agent radius).
struct NavMeshInput {
    std::vector<NavBox> solids;
    std::vector<NavBox> obstacles;

    /// The corners of a box of `size` around `center` in the space `toWorld` maps from.
    template <class ToWorld>
    static NavBox Box(Vec3 center, Vec3 size, const ToWorld& toWorld) {
        NavBox box;
        Vec3 h = size * 0.5f;
        for (int i = 0; i < 8; ++i)
            box[static_cast<std::size_t>(i)] =
                toWorld(center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        return box;
    }
};

}  // namespace kiln
