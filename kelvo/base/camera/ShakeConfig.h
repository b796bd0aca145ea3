#pragma once

#include <string>

#include "kiln/core/Math.h"

namespace kiln {
class FieldVisitor;
}

namespace Kelvo::Base {

/// One named shake's settings, kept in a `CameraShakeCollection`.
struct ShakeConfig {
    std::string key;  ///< the shake's name
    float fullDuration = 1;  ///< seconds
    kiln::Vec3 fullStrength{1, 1, 1};  ///< per axis
    std::int32_t vibrato = 90;  ///< how much it vibrates
    float randomness = 90;  ///< degrees of direction randomness
    bool fadeOut = true;  ///< whether it dies away towards its end

    void Reflect(kiln::FieldVisitor& v);
};

}  // namespace Kelvo::Base
