#pragma once

#include "game/orders/Order.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/SpriteRenderer.h"
#include "kiln/render/TextRenderer.h"

/// `CustomerRequestPart`: one line of a request board in the world: the wanted brick's icon
/// tinted in the wanted colour and the amount as "3x".
class CustomerRequestPart : public kiln::Component {
    KILN_OBJECT(CustomerRequestPart, kiln::Component)
public:
    kiln::Ref<kiln::TextRenderer> amountText;
    kiln::Ref<kiln::SpriteRenderer> icon;

    void Reflect(kiln::FieldVisitor& v) override;

    /// Shows the line's amount, brick and colour as they are now.
    void Set(const Order& order) { Set(order.amount, order.brick.Get(), order.color); }
    /// "{amount}x", the brick's icon (none for no brick or no icon) tinted with `color`.
    void Set(int amount, const Brick* brick, kiln::Color color);
};
