#include "game/orders/CustomerRequest.h"

#include "kiln/core/SceneObject.h"

namespace {

/// Whether `object` and everything between it and `board` is switched on. While a copy wakes,
/// the objects below the one being woken do not count as active in the hierarchy yet, so the
/// board looks at their own flags (the board itself is active: it is being woken).
bool ActiveUnder(const kiln::SceneObject& object, const kiln::SceneObject& board) {
    for (const kiln::SceneObject* o = &object; o && o != &board; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}

}  // namespace

void CustomerRequest::Awake() {
    parts.clear();
    for (CustomerRequestPart* part : Owner().GetComponentsInChildren<CustomerRequestPart>(true))
        if (ActiveUnder(part->Owner(), Owner())) parts.emplace_back(part);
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
