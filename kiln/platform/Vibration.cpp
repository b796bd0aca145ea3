/*
 * Counts valid pulses even without a back-end; NaN, infinite and non-positive lengths are dropped
 * uncounted.
 */
#include "kiln/platform/Vibration.h"

#include <algorithm>
#include <cmath>

namespace kiln {

void Vibration::Pulse(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    ++asked;
    if (backend) backend->Pulse(std::min(seconds, LongestPulse));
}

}  // namespace kiln
