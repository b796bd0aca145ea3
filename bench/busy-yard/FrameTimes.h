#pragma once
/// Per-frame wall times of a measured run and their summary as the busy yard reports it:
/// mean, median (mean of the two middle samples for an even count) and p99 (nearest rank).

#include <vector>

namespace busyyard {

struct FrameSummary {
    double meanMs = 0;
    double medianMs = 0;
    double p99Ms = 0;
};

FrameSummary Summarise(std::vector<double> samplesMs);

}  // namespace busyyard
