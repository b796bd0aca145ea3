#include "kiln/window/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace kiln {
namespace {

constexpr double Target = 1.0 / 60;
constexpr double Slow = 1.0 / 50;  // slower than this lowers the scale
constexpr double Good = 1.0 / 55;  // faster than this, for a while, raises it
constexpr double LongestFrame = 0.25;
constexpr int WindowsBeforeRaise = 4;  // two seconds at 60 frames per second
constexpr int WindowsBeforeForget = 20;  // ten seconds
constexpr float RaiseStep = 1.15f;

}  // namespace

RenderScale::RenderScale(float lowest, float highest, float start)
    : floor(lowest), cap(std::max(lowest, highest)), scale(std::clamp(start, floor, cap)) {}

bool RenderScale::AddFrame(double seconds) {
    if (!(seconds > 0) || seconds > LongestFrame) return false;
    sum += seconds;
    if (++frames < WindowFrames) return false;
    lastWindow = sum / frames;
    sum = 0;
    frames = 0;
    return Judge(lastWindow);
}

bool RenderScale::Judge(double mean) {
    const float was = scale;
    if (mean > Slow) {
        goodWindows = 0;
        tooSlow = tooSlow > 0 ? std::min(tooSlow, scale) : scale;
        scale = std::max(floor, static_cast<float>(scale * std::sqrt(Target / mean)));
    } else if (mean < Good) {
        if (++goodWindows >= WindowsBeforeForget) tooSlow = 0;
        if (goodWindows >= WindowsBeforeRaise && goodWindows % WindowsBeforeRaise == 0) {
            float raised = std::min(cap, scale * RaiseStep);
            // Stay a step below the scale that was too slow, until it is forgotten.
            if (tooSlow > 0) raised = std::min(raised, tooSlow / RaiseStep);
            scale = std::max(scale, raised);
        }
    } else {
        goodWindows = 0;  // between 50 and 55: it holds
    }
    return scale != was;
}

}  // namespace kiln
