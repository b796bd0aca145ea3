#pragma once

#include "kelvo/base/events/IEvent.h"

class Order;

namespace Kelvo::Events {

/// The construct's special order changed; the special machine makes bricks for it.
struct SpecialOrderChanged : IEvent {
    /// The special order that is now current, or none. Owned by the construct that raised the
    /// event; valid while the event is delivered.
    Order* order = nullptr;
};

}  // namespace Kelvo::Events
