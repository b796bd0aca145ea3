#pragma once

#include <string>
#include <vector>

#include "game/orders/OrderData.h"
#include "kiln/core/Object.h"

/// `CustomerOrderList`: a data asset of order rows; the customers of a spot ask for them in
/// turn, and the rows repeat in a cycle.
class CustomerOrderList : public kiln::Asset {
    KILN_OBJECT(CustomerOrderList, kiln::Asset)
public:
    std::vector<OrderData> orders;  ///< in the order customers ask for them

    void Reflect(kiln::FieldVisitor& v) override;

    /// The row at `index` modulo the number of rows (index counts up from 0). A list without
    /// rows has none to give: nullptr.
    const OrderData* GetOrder(int index) const;

    /// An empty list, a row with an amount below 1, or a row without brick or material.
    std::string FieldProblem() const override;
};
