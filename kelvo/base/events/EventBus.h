#pragma once
/// `EventBus`: typed events between parts of the game that don't know each other.
///
/// Design note. The rules the game relies on:
/// - handlers are held per exact event type and run by descending priority; equal priorities
///   run in the order they were subscribed (a new subscription goes after every handler of
///   equal or higher priority);
/// - all handlers of one raise share one copy of the event, so changes made by one are seen
///   by the next (the raiser's own value is untouched);
/// - a raise from inside a handler is queued and delivered after the outermost raise has run
///   all its handlers, before that raise returns, in the order raised; events queued while the
///   queue drains join its end;
/// - a handler that throws is logged and the others still run;
/// - during a raise, a new handler runs in it when it lands after the running one; a removed
///   handler that has not run yet doesn't; the others run exactly once;
/// - an equal handler (same target and function) subscribed twice runs twice; one
///   `Unsubscribe` removes all its subscriptions.
/// Since raises never nest, at most one type's handler list is being walked at a time: its
/// cursor is adjusted when a subscription lands before it, and removals only blank entries
/// until the walk ends.

#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "kelvo/base/events/IEvent.h"
#include "kiln/core/Delegate.h"

namespace Kelvo::Events {

class EventBus {
public:
    template <EventType T>
    using Handler = kiln::Delegate<void(T&)>;

    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    /// Delivers a copy of `event` to the handlers of T now, or queues it when a raise is running.
    template <EventType T>
    void Raise(const T& event);

    template <EventType T>
    void Subscribe(Handler<T> handler, float priority = 0);

    /// Removes every subscription of an equal handler; nothing when there is none.
    template <EventType T>
    void Unsubscribe(const Handler<T>& handler);

    /// Subscriptions of T (an equal handler subscribed twice counts twice).
    template <EventType T>
    std::size_t HandlerCount() const;

    bool IsRaising() const { return raising; }
    std::size_t QueuedCount() const { return queue.size(); }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <class T>
    struct Channel : ChannelBase {
        struct Entry {
            Handler<T> handler;
            float priority = 0;
            bool live = true;
        };
        std::vector<Entry> entries;
        bool hasDead = false;
    };
    struct QueuedBase {
        virtual ~QueuedBase() = default;
        virtual void Deliver(EventBus& bus) = 0;
    };
    template <class T>
    struct Queued : QueuedBase {
        explicit Queued(const T& e) : event(e) {}
        void Deliver(EventBus& bus) override { bus.Deliver(event); }
        T event;
    };

    template <class T>
    Channel<T>* Find() const;
    template <class T>
    void Deliver(T& event);
    /// Logs a handler's failure; the caller goes on with the next handler.
    static void ReportFailure(const std::type_info& eventType, std::exception_ptr failure);

    std::unordered_map<std::type_index, std::unique_ptr<ChannelBase>> channels;
    std::deque<std::unique_ptr<QueuedBase>> queue;
    bool raising = false;
    const ChannelBase* walking = nullptr;  ///< the channel whose handlers are running
    std::size_t cursor = 0;  ///< index of the running handler in `walking`
};

template <class T>
EventBus::Channel<T>* EventBus::Find() const {
    auto it = channels.find(std::type_index(typeid(T)));
    return it == channels.end() ? nullptr : static_cast<Channel<T>*>(it->second.get());
}

template <EventType T>
void EventBus::Raise(const T& event) {
    if (raising) {
        queue.push_back(std::make_unique<Queued<T>>(event));
        return;
    }
    struct Guard {
        EventBus& bus;
        ~Guard() {
            bus.raising = false;
            bus.walking = nullptr;
            bus.queue.clear();
        }
    } guard{*this};
    raising = true;
    T copy = event;
    Deliver(copy);
    while (!queue.empty()) {
        std::unique_ptr<QueuedBase> next = std::move(queue.front());
        queue.pop_front();
        next->Deliver(*this);
    }
}

template <class T>
void EventBus::Deliver(T& event) {
    Channel<T>* channel = Find<T>();
    if (!channel) return;
    walking = channel;
    for (cursor = 0; cursor < channel->entries.size(); ++cursor) {
        if (!channel->entries[cursor].live) continue;
        // A copy: the handler may subscribe, which can move the entries.
        Handler<T> handler = channel->entries[cursor].handler;
        try {
            handler(event);
        } catch (...) {
            ReportFailure(typeid(T), std::current_exception());
        }
    }
    walking = nullptr;
    if (channel->hasDead) {
        std::erase_if(channel->entries, [](const auto& e) { return !e.live; });
        channel->hasDead = false;
    }
}

template <EventType T>
void EventBus::Subscribe(Handler<T> handler, float priority) {
    auto& slot = channels[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<Channel<T>>();
    auto& entries = static_cast<Channel<T>*>(slot.get())->entries;
    // After every entry of equal or higher priority (blanked entries keep their place).
    std::size_t at = 0;
    while (at < entries.size() && entries[at].priority >= priority) ++at;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), {std::move(handler), priority, true});
    if (walking == slot.get() && at <= cursor) ++cursor;
}

template <EventType T>
void EventBus::Unsubscribe(const Handler<T>& handler) {
    Channel<T>* channel = Find<T>();
    if (!channel) return;
    if (walking == channel) {
        for (auto& e : channel->entries) {
            if (e.live && e.handler == handler) {
                e.live = false;
                e.handler = Handler<T>();
                channel->hasDead = true;
            }
        }
    } else {
        std::erase_if(channel->entries, [&](const auto& e) { return e.handler == handler; });
    }
}

template <EventType T>
std::size_t EventBus::HandlerCount() const {
    const Channel<T>* channel = Find<T>();
    if (!channel) return 0;
    std::size_t n = 0;
    for (const auto& e : channel->entries) n += e.live;
    return n;
}

}  // namespace Kelvo::Events
