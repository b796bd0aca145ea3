#pragma once
/// `LayerMatrix`: which pairs of layers interact. A pair of layers that does not interact
/// produces no trigger notices, no contacts between simulated bodies, and characters on one
/// walk through colliders on the other. Every pair interacts until told otherwise; the matrix
/// is symmetric. The physics world owns one (`PhysicsWorld::Layers`).

#include <array>
#include <cstdint>

namespace kiln {

class LayerMatrix {
public:
    LayerMatrix() { Reset(); }

    /// Whether layers `a` and `b` interact; false when either is outside 0..31.
    bool Interact(int a, int b) const;
    /// Sets whether `a` and `b` interact (both ways). A number outside 0..31 is refused with
    /// an error line and changes nothing; returns whether it was set.
    bool SetInteract(int a, int b, bool interact);
    /// The mask of every layer that interacts with `layer` (0 for a number outside 0..31).
    std::int32_t InteractingLayers(int layer) const;
    /// Every pair interacts again.
    void Reset();

    friend bool operator==(const LayerMatrix&, const LayerMatrix&) = default;

private:
    std::array<std::uint32_t, 32> rows{};
};

}  // namespace kiln
