/*
 * Registers the order list asset and the request board components, and holds the field list of
 * `OrderData`, a plain struct that is reflected but not registered as a class.
 */
#include "game/orders/OrderClasses.h"

#include "game/orders/CustomerOrderList.h"
#include "game/orders/CustomerRequest.h"
#include "game/orders/CustomerRequestPart.h"
#include "game/orders/OrderData.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

void OrderData::Reflect(kiln::FieldVisitor& v) {
    v.Field("amount", amount);
    v.Field("brick", brick);
    v.Field("material", material);
}

void RegisterOrderClasses(kiln::ClassRegistry& registry) {
    registry.Register<CustomerOrderList>();
    registry.Register<CustomerRequest>();
    registry.Register<CustomerRequestPart>();
}
