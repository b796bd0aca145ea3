#pragma once

#include <span>
#include <vector>

#include "game/orders/CustomerRequestPart.h"
#include "game/orders/Order.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"

/// `CustomerRequest`: a request board standing in the level. Its lines are the
/// `CustomerRequestPart`s on its object and below that are active when the board is made, in
/// hierarchy order; lines inactive then are never used.
class CustomerRequest : public kiln::Component {
    KILN_OBJECT(CustomerRequest, kiln::Component)
public:
    /// Line i shows order i; lines beyond the orders are hidden, orders beyond the lines are
    /// not shown. An empty span hides every line.
    void Set(std::span<const OrderPtr> orders);

    const std::vector<kiln::Ref<CustomerRequestPart>>& Parts() const { return parts; }

protected:
    void Awake() override;

private:
    std::vector<kiln::Ref<CustomerRequestPart>> parts;
};
