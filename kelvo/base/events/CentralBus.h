#pragma once
/// `CentralBus`: the app's one event bus. Every raise, subscription and removal of the game goes
/// through it. The bus belongs to the World: `InitOnLoad` makes it when the app loads, before
/// the first scene, so it exists before any component and lives for the whole run (across
/// scene loads). Used from the main thread only.

#include "kelvo/base/events/EventBus.h"
#include "kiln/core/World.h"

namespace Kelvo::Events {

/// The World's bus, held as a World service.
class CentralBusService : public kiln::WorldService {
public:
    explicit CentralBusService(kiln::World&) : bus(std::make_unique<EventBus>()) {}
    EventBus& Bus() { return *bus; }
    /// A new, empty bus in place of the old one.
    void Renew() { bus = std::make_unique<EventBus>(); }

private:
    std::unique_ptr<EventBus> bus;
};

class CentralBus {
public:
    /// Makes a new, empty bus for `world`. The app calls it once, before loading the first scene.
    static void InitOnLoad(kiln::World& world);

    /// The current World's bus; nullptr when `InitOnLoad` hasn't run for it.
    static EventBus* Bus();

    template <EventType T>
    static void Raise(const T& event) {
        if (EventBus* bus = Required("raised")) bus->Raise(event);
    }

    template <EventType T>
    static void Subscribe(EventBus::Handler<T> handler, float priority = 0) {
        if (EventBus* bus = Required("subscribed to")) bus->Subscribe<T>(std::move(handler), priority);
    }
    /// `Subscribe` with `target->method` as the handler.
    template <EventType T, class C>
    static void Subscribe(C* target, void (C::*method)(T&), float priority = 0) {
        Subscribe<T>(EventBus::Handler<T>::Bind(target, method), priority);
    }

    /// Removes every subscription of an equal handler. `priority` is ignored.
    template <EventType T>
    static void Unsubscribe(const EventBus::Handler<T>& handler, float priority = 0) {
        (void)priority;
        if (EventBus* bus = Required("unsubscribed from")) bus->Unsubscribe<T>(handler);
    }
    template <EventType T, class C>
    static void Unsubscribe(C* target, void (C::*method)(T&), float priority = 0) {
        Unsubscribe<T>(EventBus::Handler<T>::Bind(target, method), priority);
    }

private:
    /// The bus, or nullptr with an error line saying what could not be done.
    static EventBus* Required(const char* what);
};

}  // namespace Kelvo::Events
