/*
 * Makes the bus as a service of a World and looks it up through the current World on each call, so
 * a missing world or service gives nullptr, silently from Bus and with an error line from
 * Required.
 */
#include "kelvo/base/events/CentralBus.h"

#include "kiln/core/Log.h"

namespace Kelvo::Events {

void CentralBus::InitOnLoad(kiln::World& world) {
    if (CentralBusService* existing = world.FindService<CentralBusService>()) {
        if (existing->Bus().IsRaising()) {
            // Replacing the bus would pull it from under the handlers that are running.
            kiln::Log::Error("CentralBus::InitOnLoad called while an event is being raised; the bus is kept");
            return;
        }
        // Drops every subscription made so far and frees the old bus, so an EventBus pointer taken
        // earlier must not be used afterwards.
        existing->Renew();
    } else
        world.Service<CentralBusService>();
    kiln::Log::Info("CentralBus: the event bus is ready");
}

EventBus* CentralBus::Bus() {
    kiln::World* world = kiln::World::Current();
    CentralBusService* service = world ? world->FindService<CentralBusService>() : nullptr;
    return service ? &service->Bus() : nullptr;
}

EventBus* CentralBus::Required(const char* what) {
    EventBus* bus = Bus();
    if (!bus)
        kiln::Log::Error("CentralBus: an event can't be {} before CentralBus::InitOnLoad has made the bus",
                         what);
    return bus;
}

}  // namespace Kelvo::Events
