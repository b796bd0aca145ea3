#include "game/orders/OrderClasses.h"

#include "game/orders/CustomerOrderList.h"
#include "game/orders/CustomerRequest.h"
#include "game/orders/CustomerRequestPart.h"
#include "kiln/content/ClassRegistry.h"

void RegisterOrderClasses(kiln::ClassRegistry& registry) {
    registry.Register<CustomerOrderList>();
    registry.Register<CustomerRequest>();
    registry.Register<CustomerRequestPart>();
}
