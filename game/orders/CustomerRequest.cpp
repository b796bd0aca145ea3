#include "game/orders/CustomerRequest.h"

#include "kiln/core/SceneObject.h"

void CustomerRequest::Awake() {
    parts.clear();
    for (CustomerRequestPart* part : Owner().GetComponentsInChildren<CustomerRequestPart>()) parts.emplace_back(part);
}

void CustomerRequest::Set(std::span<const OrderPtr> orders) {
    for (size_t i = 0; i < parts.size(); ++i) {
        CustomerRequestPart* part = parts[i].Get();
        if (!part) continue;
        const bool shown = i < orders.size() && orders[i];
        part->Owner().SetActive(shown);
        if (shown) part->Set(*orders[i]);
    }
}
