/*
 * Exposes the order rows as a content field, hands them out by wrapped index and reports the first
 * problem found in them.
 */
#include "game/orders/CustomerOrderList.h"

#include "kiln/content/Fields.h"

#include "kiln/core/Format.h"

void CustomerOrderList::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("orders", orders);
}

const OrderData* CustomerOrderList::GetOrder(int index) const {
    if (orders.empty()) return nullptr;
    const int n = static_cast<int>(orders.size());
    // The second modulo keeps negative indexes in range, since `%` takes the sign of its left
    // side: with 3 rows, -1 gives -1 + 3 = 2, and 4 gives 1 + 3 = 4, then 1.
    return &orders[static_cast<size_t>(((index % n) + n) % n)];
}

std::string CustomerOrderList::FieldProblem() const {
    if (orders.empty()) return "field 'orders' is empty: a customer order list needs at least one row";
    for (size_t i = 0; i < orders.size(); ++i) {
        const OrderData& row = orders[i];
        if (row.amount < 1)
            return fmt::format("field 'orders[{}].amount' is {}: it must be 1 or more", i, row.amount);
        if (!row.brick) return fmt::format("field 'orders[{}].brick' is not set: name a brick template", i);
        if (!row.material)
            return fmt::format("field 'orders[{}].material' is not set: name a colour material", i);
    }
    return {};
}
