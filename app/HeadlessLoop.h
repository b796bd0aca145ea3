#pragma once
/// The headless frame loop: a fixed step, as fast as the CPU allows.

#include <cstdint>
#include <functional>
#include <optional>

namespace kiln {
class World;
}

namespace brickworks {

struct HeadlessLimits {
    std::optional<std::int64_t> frames;  ///< stop after this many frames
    std::optional<double> seconds;  ///< stop after this much game time
    float step = 1.0f / 60.0f;  ///< seconds of unscaled time per frame
    /// Called before each frame with `step`; may change it, and ends the run by returning false.
    std::function<bool(float& step)> beforeFrame;
    /// Asked after each frame whether the run is over.
    std::function<bool()> finished;
    /// Polled before each frame: true ends the run as if the game had asked to quit.
    std::function<bool()> stopRequested;
};

/// Runs frames until a limit is reached or the game asks to quit, then sends the quit notice.
/// Returns 0, or 1 when a scene load failed.
int RunHeadless(kiln::World& world, const HeadlessLimits& limits);

}  // namespace brickworks
