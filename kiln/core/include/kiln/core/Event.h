#pragma once
/// `Event<Args...>`: a notification with two kinds of listeners.
///
/// Wired responses come from content (an author picked a target object, one of its public
/// handler methods and maybe an argument); run-time listeners are delegates added by code.
/// Invoking calls the wired responses first, in authored order, then the listeners in the
/// order they were added. Listeners added while the event runs are called from the next
/// invoke on; listeners removed while it runs are not called again, not even later in
/// the same invoke. Responses whose target is gone are skipped.

#include "kiln/core/Delegate.h"
#include "kiln/core/Ref.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace kiln {

/// The optional argument an author gives a wired response.
using WiredArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

/// One authored response: target + handler method name + optional argument. `invoke` is
/// filled when the content is loaded (the handler looked up on the target's class).
template <class... Args>
struct WiredResponse {
    Ref<Object> target;
    std::string method;
    WiredArgument argument;
    std::function<void(Object& target, const WiredArgument& argument, Args... args)> invoke;
};

/// Untyped view of an event's wired responses, for the content loader and template copies.
class WiredEventBase {
public:
    virtual ~WiredEventBase() = default;
    virtual std::size_t WiredCount() const = 0;
    virtual Ref<Object>& WiredTarget(std::size_t i) = 0;
    virtual const std::string& WiredMethod(std::size_t i) const = 0;
    virtual WiredArgument& WiredArg(std::size_t i) = 0;
};

template <class... Args>
class Event : public WiredEventBase {
public:
    using Listener = Delegate<void(Args...)>;

    Event() = default;
    /// Copies carry the wired responses (they are authored data), not the run-time listeners.
    Event(const Event& o) : wired(o.wired) {}
    Event& operator=(const Event& o) {
        wired = o.wired;
        return *this;
    }

    void AddListener(Listener l) { listeners.push_back(std::move(l)); }

    /// Removes the earliest listener equal to `l`; returns whether one was found.
    bool RemoveListener(const Listener& l) {
        for (auto& entry : listeners) {
            if (entry && entry == l) {
                entry = Listener();
                holes = true;
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& entry : listeners) entry = Listener();
        holes = true;
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (auto& entry : listeners) n += static_cast<bool>(entry);
        return n;
    }

    void Invoke(Args... args) {
        ++depth;
        for (std::size_t i = 0; i < wired.size(); ++i) {
            WiredResponse<Args...>& w = wired[i];
            Object* t = w.target.Get();
            if (t && w.invoke) w.invoke(*t, w.argument, args...);
        }
        std::size_t n = listeners.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (listeners[i]) {
                Listener l = listeners[i];  // the call may remove it or grow the list
                l(args...);
            }
        }
        if (--depth == 0 && holes) {
            std::erase_if(listeners, [](const Listener& l) { return !l; });
            holes = false;
        }
    }

    std::vector<WiredResponse<Args...>>& Wired() { return wired; }
    const std::vector<WiredResponse<Args...>>& Wired() const { return wired; }

    std::size_t WiredCount() const override { return wired.size(); }
    Ref<Object>& WiredTarget(std::size_t i) override { return wired[i].target; }
    const std::string& WiredMethod(std::size_t i) const override { return wired[i].method; }
    WiredArgument& WiredArg(std::size_t i) override { return wired[i].argument; }

private:
    std::vector<WiredResponse<Args...>> wired;
    std::vector<Listener> listeners;
    int depth = 0;
    bool holes = false;
};

}  // namespace kiln
