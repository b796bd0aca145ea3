#pragma once
/// Game time. The frame loop advances it once per frame (step 1 of the frame) by the frame's
/// step times `timeScale`; physics steps advance `FixedTime` in steps of `fixedDeltaTime`.
/// While a physics step runs, `Time` and `DeltaTime` answer with the physics clock, so code
/// reads the right step wherever it runs.

#include <cstdint>

namespace kiln {

class Clock {
public:
    /// Seconds of scaled game time since the start (the physics clock inside a physics step).
    double Time() const { return inPhysicsStep ? fixedTime : time; }
    /// Seconds the current frame advanced game time (the physics step inside a physics step):
    /// the frame's clamped step (`UnscaledDeltaTime`) times `TimeScale`.
    float DeltaTime() const { return inPhysicsStep ? fixedDeltaTime : deltaTime; }
    /// The frame's step as `World::RunFrame` was given it, clamped to 0..`MaximumDeltaTime`:
    /// a negative step counts as 0, a longer one as `MaximumDeltaTime`. Time scale aside.
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    /// The sum of the frames' clamped steps, time scale aside.
    double UnscaledTime() const { return unscaledTime; }
    double FixedTime() const { return fixedTime; }
    /// The frame's game time, also inside a physics step.
    double FrameTime() const { return time; }
    float FixedDeltaTime() const { return fixedDeltaTime; }
    float TimeScale() const { return timeScale; }
    /// Frames begun so far; the first frame is frame 1.
    std::int64_t FrameCount() const { return frameCount; }
    bool InPhysicsStep() const { return inPhysicsStep; }

    /// From the next frame on, game time runs `s` times as fast as the frames' steps. A negative
    /// scale is stored as 0 (game time stands still; physics steps stop coming due); any scale
    /// of 0 or more is kept as given, with no upper bound.
    void SetTimeScale(float s) { timeScale = s < 0 ? 0 : s; }
    /// The length of a physics step, in seconds of game time, for the steps still to come. A
    /// step of 0 or less is ignored: the length stays what it was (0.02 s at the start).
    void SetFixedDeltaTime(float s) { fixedDeltaTime = s > 0 ? s : fixedDeltaTime; }

    /// A frame step longer than this is cut to it (at step 1 of the frame, before the time
    /// scale applies), so one slow frame can't queue a flood of physics steps: one frame brings
    /// at most `MaximumDeltaTime * TimeScale()` of game time.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class World;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace kiln
