/*
 * Reduces frame times to three figures by sorting its own copy; no samples give all zeros.
 */
#include "bench/busy-yard/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace busyyard {

FrameSummary Summarise(std::vector<double> samples) {
    FrameSummary s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    s.meanMs = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(n);
    s.medianMs = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    // The rank counts from 1: 150 samples give 148.5, rounded up to 149, which is index 148.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    s.p99Ms = samples[std::max<std::size_t>(rank, 1) - 1];
    return s;
}

}  // namespace busyyard
