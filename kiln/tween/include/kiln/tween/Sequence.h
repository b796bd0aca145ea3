#pragma once
/// `Sequence`: tweens played one after another or side by side, on the game clock.
///
/// Design note.
/// - `Append` starts a new step after everything before it; `Join` runs a tween alongside the
///   step appended last. A step lasts as long as its longest tween.
/// - `Play(host)` starts a routine on `host` that advances the sequence in each frame's
///   routine phase by the game time elapsed since `Play`; the tweens of a step take their
///   start values when that step begins, and a step that has ended (its tweens set their end
///   values) does not touch its targets again. The first step begins inside `Play`, so a
///   sequence of zero duration is complete when `Play` returns.
/// - A sequence ends complete (its last step reached its end) or killed: by `Kill`, by its
///   host routine being stopped (host destroyed or deactivated), or by the target of one of
///   its tweens being destroyed. A killed sequence never touches a transform again.
/// - `co_await sequence.WaitForCompletion()` waits until it has ended either way; it resumes
///   in the routine phase of the frame in which the sequence ended (or the next one when it
///   ended outside a routine phase).
/// The `Sequence` object is a shared handle: copies name the same sequence.

#include "kiln/core/Routine.h"
#include "kiln/tween/Tween.h"

#include <memory>
#include <vector>

namespace kiln {

class Component;

class Sequence {
public:
    Sequence();

    /// Adds `tween` as a new step after everything added so far.
    Sequence& Append(Tween tween);
    /// Adds `tween` to run alongside the last appended step (the first step if none yet).
    Sequence& Join(Tween tween);

    /// Starts playing on `host` (once; later calls do nothing). A host that is not active logs
    /// an error and the sequence is killed.
    void Play(Component& host);
    /// Ends the sequence where it is; its transforms are not touched again.
    void Kill();

    /// Seconds from start to end: the durations of the steps added up.
    float Duration() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsKilled() const;
    /// Played and ended, complete or killed.
    bool HasEnded() const { return IsComplete() || IsKilled(); }

    struct CompletionAwaiter {
        std::shared_ptr<struct SequenceState> state;
        bool await_ready() const;
        void await_suspend(Routine::Handle waiter) const;
        void await_resume() const {}
    };
    /// Awaitable in a routine: resumes once the sequence has completed or was killed. A
    /// sequence never played does not hold the wait up.
    CompletionAwaiter WaitForCompletion() const { return CompletionAwaiter{state}; }

private:
    std::shared_ptr<struct SequenceState> state;
};

}  // namespace kiln
