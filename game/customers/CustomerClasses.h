#pragma once

namespace kiln {
class ClassRegistry;
}

/// Customers, their character, the customer spot and its counter stack.
void RegisterCustomerClasses(kiln::ClassRegistry& registry);
