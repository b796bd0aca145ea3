#pragma once

#include "kelvo/base/events/IEvent.h"

class Order;

namespace Kelvo::Events {

/// The construct's current order changed; the order overlay shows it.
struct OrderChanged : IEvent {
    /// The order that is now current, or none. Owned by the construct that raised the event;
    /// valid while the event is delivered.
    Order* order = nullptr;
};

}  // namespace Kelvo::Events
