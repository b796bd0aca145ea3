/*
 * Drives the world frame by frame until a stop condition holds, testing limits before a frame and
 * completion after it, then sends the quit notice.
 */
#include "app/HeadlessLoop.h"

#include "kiln/core/Log.h"
#include "kiln/core/World.h"

namespace brickworks {

int RunHeadless(kiln::World& world, const HeadlessLimits& limits) {
    const kiln::Clock& clock = world.GetClock();
    // A line every 10 s of game time tells a long run is alive.
    constexpr std::int64_t progressEvery = 600;
    while (!world.QuitRequested()) {
        if (limits.stopRequested && limits.stopRequested()) break;
        if (limits.frames && clock.FrameCount() >= *limits.frames) break;
        // The 1e-9 absorbs rounding: with a limit of 2 s, a clock that sums to 1.9999999999 counts
        // as there instead of costing one more frame.
        if (limits.seconds && clock.Time() + 1e-9 >= *limits.seconds) break;
        // Set afresh on each pass, so a step changed by beforeFrame lasts one frame.
        float step = limits.step;
        if (limits.beforeFrame && !limits.beforeFrame(step)) break;
        world.RunFrame(step);
        // Returns at once, without the quit notice that the other ways out reach.
        if (world.LoadFailed()) {
            kiln::Log::Error("A scene load failed; stopping");
            return 1;
        }
        if (clock.FrameCount() % progressEvery == 0)
            kiln::Log::Info("frame {}, {:.1f} s of game time", clock.FrameCount(), clock.Time());
        if (limits.finished && limits.finished()) break;
    }
    world.NotifyQuit();
    kiln::Log::Info("Stopped after {} frames, {:.2f} s of game time", clock.FrameCount(), clock.Time());
    return 0;
}

}  // namespace brickworks
