/*
 * Stores which layers interact as one 32-bit row per layer, where bit b of row a stands for the
 * pair (a, b). SetInteract writes both halves of a pair, so Interact needs to read only one row.
 */
#include "kiln/physics/LayerMatrix.h"

#include "kiln/core/Log.h"
#include "kiln/physics/LayerMask.h"

namespace kiln {

bool LayerMatrix::Interact(int a, int b) const {
    if (!IsLayer(a) || !IsLayer(b)) return false;
    return ((rows[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

bool LayerMatrix::SetInteract(int a, int b, bool interact) {
    if (!IsLayer(a) || !IsLayer(b)) {
        Log::Error("Layer pair ({}, {}) can't be set in the layer matrix: layers are 0..31", a, b);
        return false;
    }
    // Clearing the pair (2, 5) clears bit 5 of row 2 and bit 2 of row 5.
    auto set = [&](int row, int column) {
        std::uint32_t bit = std::uint32_t{1} << column;
        auto& r = rows[static_cast<std::size_t>(row)];
        r = interact ? (r | bit) : (r & ~bit);
    };
    set(a, b);
    set(b, a);
    return true;
}

std::int32_t LayerMatrix::InteractingLayers(int layer) const {
    if (!IsLayer(layer)) return 0;
    return static_cast<std::int32_t>(rows[static_cast<std::size_t>(layer)]);
}

void LayerMatrix::Reset() {
    rows.fill(0xFFFFFFFFu);
}

}  // namespace kiln
