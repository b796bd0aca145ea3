/*
 * Registers the four customer components with the class registry, so that content files can refer
 * to them by class name.
 */
#include "game/customers/CustomerClasses.h"

#include "game/customers/Customer.h"
#include "game/customers/CustomerCharacter.h"
#include "game/customers/CustomerInventory.h"
#include "game/customers/CustomerSpot.h"
#include "kiln/content/ClassRegistry.h"

void RegisterCustomerClasses(kiln::ClassRegistry& registry) {
    registry.Register<Customer>();
    registry.Register<CustomerCharacter>();
    registry.Register<CustomerInventory>();
    registry.Register<CustomerSpot>();
}
