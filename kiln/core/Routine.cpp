/*
 * Connects coroutines to the scheduler: each awaiter takes the waiting routine's state from its
 * promise and files a wait with the world's scheduler, which resumes it later. Awaiting a Routine
 * starts it on the waiter's own component and runs its first step at once. Moving a Routine hands
 * over its coroutine frame, so a single owner destroys it.
 */
#include "kiln/core/Routine.h"

#include "kiln/core/Component.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <exception>

namespace kiln {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; swallowing it lets the coroutine finish, so waiters
        // resume unless a stop was requested.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this), {}};
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle waiter) {
    RoutineState& w = *waiter.promise().state;
    started = w.world->Routines().Start(*w.owner, std::move(child));
    // Stopped while the child's first step ran (it stopped every routine on the component,
    // say): stay at this wait, where the scheduler ends this routine.
    if (w.stopRequested) return true;
    // Finish() drops the state's self-reference, so a child that has already ended may leave
    // nothing to lock.
    auto s = started.State().lock();
    if (!s || s->done) return false;  // it ended within its first step: go on at once
    w.world->Routines().WaitRoutine(w, *s);
    return true;
}

bool RoutineHandle::IsRunning() const {
    auto s = state.lock();
    return s && !s->done;
}

void RoutineHandle::await_suspend(Routine::Handle waiter) {
    RoutineState& w = *waiter.promise().state;
    w.world->Routines().WaitRoutine(w, *state.lock());
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.world->Routines().WaitNextFrame(s);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    // Counts scaled clock time: at a timeScale of 0.5, a 1 s wait spans about 2 s of unscaled
    // time.
    s.world->Routines().WaitSeconds(s, seconds);
}

void WaitPhysicsStep::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.world->Routines().WaitPhysicsStep(s);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.world->Routines().WaitCondition(s, condition);
}

}  // namespace kiln
