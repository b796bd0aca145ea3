/*
 * Builds an order from the authored brick, colour and amount and raises it on the central bus,
 * once by itself after Start and again on each call of Announce.
 */
#include "game/authoring/AnnounceSpecialOrder.h"

#include "game/events/SpecialOrderChanged.h"
#include "kelvo/base/events/CentralBus.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"

void AnnounceSpecialOrder::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("brick", brick);
    v.Field("color", color);
    v.Field("amount", amount);
}

void AnnounceSpecialOrder::Start() {
    if (!brick)
        kiln::Log::Warning("AnnounceSpecialOrder on '{}': field 'brick' names no brick; the order wants none",
                           Name());
    StartRoutine(AnnounceNextFrame());
}

kiln::Routine AnnounceSpecialOrder::AnnounceNextFrame() {
    co_await kiln::NextFrame();
    Announce();
}

void AnnounceSpecialOrder::Announce() {
    const kiln::Material* m = color.Get();
    // White stands in when no material is set. The member keeps the order alive after this method
    // returns, since the event carries only a raw pointer.
    order = std::make_shared<Order>(amount, brick, m ? m->color : kiln::Color{1, 1, 1, 1});
    Kelvo::Events::SpecialOrderChanged event;
    event.order = order.get();
    Kelvo::Events::CentralBus::Raise(event);
}
