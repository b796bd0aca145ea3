#pragma once
/// Layer numbers and layer masks. Every scene object is on one layer, 0..31
/// (`SceneObject::Layer`); a mask is a 32-bit integer whose bit n stands for layer n, so −1
/// selects every layer. Casts leave out layer 2 by default, the layer authors put objects on
/// that box casts should not see.

#include <cstdint>

namespace kiln {

inline constexpr int LayerCount = 32;

/// The layer that the default cast mask leaves out.
inline constexpr int IgnoreCastsLayer = 2;

/// Every layer.
inline constexpr std::int32_t AllLayers = -1;

/// Every layer but `IgnoreCastsLayer`: the default mask of casts and box checks.
inline constexpr std::int32_t DefaultCastLayers = ~(std::int32_t{1} << IgnoreCastsLayer);

constexpr bool IsLayer(int layer) {
    return layer >= 0 && layer < LayerCount;
}

/// The mask that selects `layer` alone (0 for a number outside 0..31).
constexpr std::int32_t LayerBit(int layer) {
    return IsLayer(layer) ? static_cast<std::int32_t>(std::uint32_t{1} << layer) : 0;
}

/// Whether `mask` selects `layer` (false for a number outside 0..31).
constexpr bool MaskHasLayer(std::int32_t mask, int layer) {
    return IsLayer(layer) && ((static_cast<std::uint32_t>(mask) >> layer) & 1u) != 0;
}

}  // namespace kiln
