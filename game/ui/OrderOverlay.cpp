/*
 * Mirrors order events into an icon and a number while the overlay is shown. Show subscribes and
 * Hide unsubscribes, so calls to them belong in pairs; OnOrderChanged fills in the display in
 * between.
 */
#include "game/ui/OrderOverlay.h"

#include "kiln/core/Format.h"

#include "game/orders/Order.h"
#include "kelvo/base/events/CentralBus.h"

#include "kiln/content/Fields.h"

using Kelvo::Events::CentralBus;
using Kelvo::Events::OrderChanged;

void OrderOverlay::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("order", order);
    v.Field("icon", icon);
    v.Field("amountTxt", amountTxt);
}

void OrderOverlay::Show() {
    BasePanel::Show();
    CentralBus::Subscribe<OrderChanged>(this, &OrderOverlay::OnOrderChanged, 0);
    // Clears away whatever an earlier showing left visible.
    if (kiln::SceneObject* display = order.Get()) display->SetActive(false);
}

void OrderOverlay::Hide() {
    BasePanel::Hide();
    CentralBus::Unsubscribe<OrderChanged>(this, &OrderOverlay::OnOrderChanged);
}

void OrderOverlay::OnOrderChanged(OrderChanged& event) {
    kiln::SceneObject* display = order.Get();
    const Order* current = event.order;
    // A missing order and one with nothing left to deliver both hide the display; icon and text
    // keep their old content unseen.
    if (!current || current->amount == 0) {
        if (display) display->SetActive(false);
        return;
    }
    if (display) display->SetActive(true);
    if (kiln::Image* image = icon.Get()) {
        const Brick* brick = current->brick.Get();
        // An order without a brick clears the sprite, so the previous order's icon does not
        // linger.
        image->sprite = kiln::Ref<kiln::Sprite>(brick ? brick->Icon() : nullptr);
        image->color = current->color;
    }
    if (kiln::Text* text = amountTxt.Get()) text->text = fmt::format("{}", current->amount);
}
