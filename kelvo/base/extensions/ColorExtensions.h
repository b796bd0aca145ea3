#pragma once

#include "kiln/core/Math.h"

namespace Kelvo::Base {

/// Colour with another alpha.
struct ColorExtensions {
    /// `color`'s r, g, b with `alpha`'s a.
    static kiln::Color MixWithAlpha(kiln::Color color, kiln::Color alpha) {
        return {color.r, color.g, color.b, alpha.a};
    }
    static kiln::Color MixWithAlpha(kiln::Color color, float alpha) {
        return {color.r, color.g, color.b, alpha};
    }
};

}  // namespace Kelvo::Base
