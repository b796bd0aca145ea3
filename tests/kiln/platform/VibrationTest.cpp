/*
 * Checks that pulse requests are filtered and shortened before a recording back-end receives them,
 * and that accepted ones are counted even while no back-end is set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kiln/platform/Vibration.h"

namespace kiln {
namespace {

struct Recorder : VibrationBackend {
    // Points at the test's own vector, because the recorder itself is handed over to the
    // Vibration.
    std::vector<float>* pulses;
    explicit Recorder(std::vector<float>& p) : pulses(&p) {}
    void Pulse(float seconds) override { pulses->push_back(seconds); }
};

TEST(Vibration, PulsesReachTheBackEndCutToTheLongestAndNonsenseIsDropped) {
    Vibration v;
    v.Pulse(0.1f);  // no back-end (a desktop): counted, nothing else
    EXPECT_EQ(v.PulsesAsked(), 1);
    std::vector<float> got;
    v.SetBackend(std::make_unique<Recorder>(got));
    for (float ask : {0.12f, 5.0f, 0.0f, -1.0f, NAN, INFINITY}) v.Pulse(ask);
    EXPECT_EQ(got, (std::vector<float>{0.12f, Vibration::LongestPulse}));
    // One from before the back-end came, then 0.12 and 5.0; the zero, negative, NaN and infinite
    // asks are not counted.
    EXPECT_EQ(v.PulsesAsked(), 3);
}

}  // namespace
}  // namespace kiln
