#include "kiln/tween/Sequence.h"

#include "kiln/core/Component.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <algorithm>

namespace kiln {

struct SequenceState {
    enum class Phase { Building, Playing, Complete, Killed };
    struct Step {
        std::vector<Tween> tweens;
        float duration = 0;
        bool begun = false;
    };
    std::vector<Step> steps;
    Phase phase = Phase::Building;
    double startTime = 0;
    RoutineHandle driver;

    float Duration() const {
        float total = 0;
        for (const Step& s : steps) total += s.duration;
        return total;
    }

    /// Brings every step up to `elapsed` seconds; false (killed) when a target is gone.
    bool Advance(double elapsed) {
        double stepStart = 0;
        for (Step& s : steps) {
            if (elapsed < stepStart) break;
            if (!s.begun) {
                s.begun = true;
                for (Tween& t : s.tweens)
                    if (!t.Begin()) return false;
            }
            for (Tween& t : s.tweens) {
                const double local = elapsed - stepStart;
                const float fraction =
                    t.Duration() <= 0 ? 1.0f : static_cast<float>(std::min(1.0, local / t.Duration()));
                if (!t.Apply(fraction)) return false;
            }
            stepStart += s.duration;
        }
        return true;
    }

    /// Advances to `now` and settles the phase.
    void Tick(double now) {
        constexpr double Tolerance = 1e-6;  // game time sums of float steps land a hair short
        const double total = Duration();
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
    auto& step = state->steps.emplace_back();
    step.duration = tween.Duration();
    step.tweens.push_back(std::move(tween));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (state->steps.empty()) return Append(std::move(tween));
    if (state->phase != SequenceState::Phase::Building) {
        Log::Error("Sequence.Join: the sequence is already playing; the tween is dropped");
        return *this;
    }
    auto& step = state->steps.back();
    step.duration = std::max(step.duration, tween.Duration());
    step.tweens.push_back(std::move(tween));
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
