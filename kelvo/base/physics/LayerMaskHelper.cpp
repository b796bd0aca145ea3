/*
 * ORs one bit per layer into a mask, so repeated layers and their order make no difference.
 */
#include "kelvo/base/physics/LayerMaskHelper.h"

#include "kiln/physics/LayerMask.h"

namespace Kelvo::Base {

std::int32_t LayerMaskHelper::GetMask(std::span<const std::int32_t> layers) {
    std::int32_t mask = 0;
    for (std::int32_t layer : layers) mask |= kiln::LayerBit(layer);
    return mask;
}

}  // namespace Kelvo::Base
