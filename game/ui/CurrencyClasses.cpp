/*
 * Registers the coin display classes and one handler, SetCount, through which content can pass a
 * count to the overlay.
 */
#include "game/ui/CurrencyClasses.h"

#include "game/ui/CurrencyCounter.h"
#include "game/ui/CurrencyCounterOverlay.h"
#include "game/ui/CurrencyExplosion.h"
#include "kiln/content/ClassRegistry.h"

void RegisterCurrencyClasses(kiln::ClassRegistry& registry) {
    registry.Register<CurrencyCounter>();
    registry.Register<CurrencyExplosion>();
    registry.Register<CurrencyCounterOverlay>();
    registry.RegisterHandler("CurrencyCounterOverlay", "SetCount", &CurrencyCounterOverlay::SetCount);
}
