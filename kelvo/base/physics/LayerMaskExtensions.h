#pragma once
/// `LayerMaskExtensions`: from a layer-mask value that holds a layer number (a `Layers` entry)
/// to the bit mask of that one layer.

#include <cstdint>

namespace Kelvo::Base {

struct LayerMaskExtensions {
    /// 1 shifted left by (`layerMask` AND 31): the shift is taken modulo 32, so 33 gives 2.
    static constexpr std::int32_t Mask(std::int32_t layerMask) {
        return static_cast<std::int32_t>(std::uint32_t{1} << (static_cast<std::uint32_t>(layerMask) & 31u));
    }
};

}  // namespace Kelvo::Base
