#include "kiln/tween/Sequence.h"

#include "kiln/core/Component.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <algorithm>

namespace kiln {

struct SequenceState {
    enum class Phase { Building, Playing, Complete, Killed };
    /// A tween and its step. A step's tweens lie together in the order they were added, all in
    /// one list: a sequence in flight is read every frame, and its parts should be one read.
    struct Part {
        Tween tween;
        double stepStart = 0;  ///< seconds from the start of the sequence to its step's
        float stepDuration = 0;  ///< the step's longest tween, kept on its first part only
        bool firstOfStep = false;
        bool begun = false;  ///< on a step's first part: its tweens took their start values
    };
    std::vector<Part> parts;
    std::size_t lastStepFirst = 0;  ///< the first part of the step appended last
    std::size_t firstUnfinished = 0;  ///< parts before it belong to steps that have ended
    Phase phase = Phase::Building;
    double startTime = 0;
    double total = 0;  ///< the duration, fixed once playing
    RoutineHandle driver;

    float Duration() const {
        float sum = 0;
        for (const Part& p : parts)
            if (p.firstOfStep) sum += p.stepDuration;
        return sum;
    }

    void Append(Tween tween) {
        double start = 0;
        if (!parts.empty()) start = parts[lastStepFirst].stepStart + parts[lastStepFirst].stepDuration;
        lastStepFirst = parts.size();
        const float duration = tween.Duration();
        parts.push_back(Part{std::move(tween), start, duration, true});
    }

    void Join(Tween tween) {
        Part& first = parts[lastStepFirst];
        first.stepDuration = std::max(first.stepDuration, tween.Duration());
        parts.push_back(Part{std::move(tween), first.stepStart});
    }

    /// Brings every step up to `elapsed` seconds; false (killed) when a target is gone. A step
    /// that has ended got its tweens' ends and is not touched again.
    bool Advance(double elapsed) {
        std::size_t i = firstUnfinished;
        while (i < parts.size() && elapsed >= parts[i].stepStart) {
            Part& first = parts[i];
            std::size_t end = i + 1;
            while (end < parts.size() && !parts[end].firstOfStep) ++end;
            if (!first.begun) {
                first.begun = true;
                for (std::size_t j = i; j < end; ++j)
                    if (!parts[j].tween.Begin()) return false;
            }
            const double local = elapsed - first.stepStart;
            for (std::size_t j = i; j < end; ++j) {
                Tween& t = parts[j].tween;
                const float fraction =
                    t.Duration() <= 0 ? 1.0f : static_cast<float>(std::min(1.0, local / t.Duration()));
                if (!t.Apply(fraction)) return false;
            }
            if (local >= first.stepDuration) firstUnfinished = end;
            i = end;
        }
        return true;
    }

    /// Advances to `now` and settles the phase.
    void Tick(double now) {
        constexpr double Tolerance = 1e-6;  // game time sums of float steps land a hair short
        double elapsed = now - startTime;
        if (elapsed + Tolerance >= total) elapsed = total;
        if (!Advance(elapsed))
            phase = Phase::Killed;
        else if (elapsed >= total)
            phase = Phase::Complete;
    }
};

namespace {

/// Marks the sequence killed if its driver is stopped before the sequence ended.
struct KillUnlessEnded {
    std::shared_ptr<SequenceState> state;
    ~KillUnlessEnded() {
        if (state->phase == SequenceState::Phase::Playing) state->phase = SequenceState::Phase::Killed;
    }
};

Routine Drive(std::shared_ptr<SequenceState> state, World* world) {
    KillUnlessEnded guard{state};
    state->Tick(world->GetClock().Time());
    while (state->phase == SequenceState::Phase::Playing) {
        co_await NextFrame();
        if (state->phase != SequenceState::Phase::Playing) break;  // killed meanwhile
        state->Tick(world->GetClock().Time());
    }
}

}  // namespace

Sequence::Sequence() : state(std::make_shared<SequenceState>()) {}

Sequence& Sequence::Append(Tween tween) {
    if (state->phase != SequenceState::Phase::Building) {
        Log::Error("Sequence.Append: the sequence is already playing; the tween is dropped");
        return *this;
    }
    state->Append(std::move(tween));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (state->parts.empty()) return Append(std::move(tween));
    if (state->phase != SequenceState::Phase::Building) {
        Log::Error("Sequence.Join: the sequence is already playing; the tween is dropped");
        return *this;
    }
    state->Join(std::move(tween));
    return *this;
}

void Sequence::Play(Component& host) {
    if (state->phase != SequenceState::Phase::Building) return;
    if (!host.IsActiveAndEnabled()) {
        Log::Error("Sequence.Play: host '{}' is not active; the sequence is killed", host.Name());
        state->phase = SequenceState::Phase::Killed;
        return;
    }
    state->phase = SequenceState::Phase::Playing;
    state->total = state->Duration();
    state->startTime = host.GetWorld().GetClock().Time();
    state->driver = host.StartRoutine(Drive(state, &host.GetWorld()));
}

void Sequence::Kill() {
    if (state->phase == SequenceState::Phase::Playing || state->phase == SequenceState::Phase::Building)
        state->phase = SequenceState::Phase::Killed;
}

float Sequence::Duration() const {
    return state->Duration();
}
bool Sequence::IsPlaying() const {
    return state->phase == SequenceState::Phase::Playing;
}
bool Sequence::IsComplete() const {
    return state->phase == SequenceState::Phase::Complete;
}
bool Sequence::IsKilled() const {
    return state->phase == SequenceState::Phase::Killed;
}

bool Sequence::CompletionAwaiter::await_ready() const {
    return state->phase != SequenceState::Phase::Playing;
}

void Sequence::CompletionAwaiter::await_suspend(Routine::Handle waiter) const {
    RoutineState& s = *waiter.promise().state;
    std::weak_ptr<SequenceState> watched = state;
    s.world->Routines().WaitCondition(s, [watched] {
        auto st = watched.lock();
        return !st || st->phase != SequenceState::Phase::Playing;
    });
}

}  // namespace kiln
