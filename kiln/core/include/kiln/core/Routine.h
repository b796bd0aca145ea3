#pragma once
/// Routines: C++20 coroutines that run on a component and wait on the game clock.
///
/// Design note.
/// - A routine function returns `Routine` and is started with `Component::StartRoutine`. Its
///   first step runs inside that call, up to its first wait.
/// - It waits with `co_await NextFrame()`, `co_await WaitSeconds(s)` (game time),
///   `co_await WaitPhysicsStep()`, `co_await WaitUntil(condition)`, `co_await handle` (until
///   another started routine ends) or `co_await SomeRoutine(...)` (starts it on the same
///   component and waits until it ends).
/// - Waiting routines sit in the scheduler's queues and cost nothing per frame until due:
///   next-frame waits resume in the next frame's routine phase, timed waits when the game
///   time reaches them (a heap), physics waits after the next physics step, another routine's
///   waiters in the phase in which that routine ends. Only conditions are polled, once a frame.
/// - A routine ends when its body returns, when it is stopped (`StopRoutine`,
///   `StopAllRoutines`), when its component is destroyed or its object deactivated. A stopped
///   routine's frame is destroyed at its wait: nothing after the wait runs. A routine that
///   stops itself runs on until its next wait. Routines waiting for a routine that was stopped
///   (rather than ending) keep waiting until they are stopped themselves.
/// - Coroutine parameters are copied into the frame: pass values and Refs, never references
///   to temporaries, and never use a capturing lambda as a routine.
/// - g++ 12 destroys a lambda or a brace-initialised aggregate that is made inside a
///   `co_await` expression twice (memory is corrupted when it owns a Ref, a shared_ptr, a
///   string or a function). Name it first: `auto ready = [door] { return door && door->IsOpen(); };`
///   `co_await WaitUntil(ready);`. scripts/check-walls fails on any lambda or braced temporary
///   inside a `co_await` expression.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kiln {

class Component;
class World;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle); }
    /// Hands the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    struct ChildAwaiter;
    /// Starts this routine on the awaiting routine's component and waits until it ends.
    ChildAwaiter operator co_await() &&;

private:
    Handle handle;
};

/// A started routine, held weakly: it does not keep the routine alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    /// True until the routine has ended or been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& o) const {
        return !state.owner_before(o.state) && !o.state.owner_before(state);
    }

    // Awaiting a handle waits until that routine ends.
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle waiter);
    void await_resume() const {}

    const std::weak_ptr<RoutineState>& State() const { return state; }

private:
    std::weak_ptr<RoutineState> state;
};

struct Routine::ChildAwaiter {
    Routine child;
    RoutineHandle started;
    bool await_ready() const { return !child; }
    bool await_suspend(Routine::Handle waiter);
    void await_resume() const {}
};

/// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// Resumes in the routine phase of the first frame whose game time is at or past now plus
/// `seconds` (scaled game time).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// Resumes right after the next physics step.
struct WaitPhysicsStep {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// Resumes in the first routine phase (from the next frame on) in which `condition` is true.
/// A condition that is already true does not wait at all.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// The bookkeeping of one started routine; owned by the scheduler and its component.
struct RoutineState {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    World* world = nullptr;
    /// While it runs, the state holds itself: that is its component's share, and the reference
    /// each of its waits copies (the count sits beside the state). Let go when it finishes.
    std::shared_ptr<RoutineState> self;
    /// Its neighbours among the routines running on the same component.
    RoutineState* prevOnOwner = nullptr;
    RoutineState* nextOnOwner = nullptr;
    std::uint64_t waitSerial = 0;  ///< grows at every wait; queue entries of older waits are stale
    bool executing = false;
    bool stopRequested = false;
    bool done = false;
    std::vector<std::pair<std::shared_ptr<RoutineState>, std::uint64_t>> waiters;
};

}  // namespace kiln
