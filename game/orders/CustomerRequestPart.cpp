/*
 * Writes one order line into a text and a sprite renderer, skipping either one that is not set.
 */
#include "game/orders/CustomerRequestPart.h"

#include "kiln/content/Fields.h"

#include "kiln/core/Format.h"

void CustomerRequestPart::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("amountText", amountText);
    v.Field("icon", icon);
}

void CustomerRequestPart::Set(int amount, const Brick* brick, kiln::Color color) {
    if (kiln::TextRenderer* text = amountText.Get()) text->text = fmt::format("{}x", amount);
    if (kiln::SpriteRenderer* sprite = icon.Get()) {
        // Assigned even when null, so a line reused for an order without a brick does not keep the
        // previous picture.
        sprite->sprite = kiln::Ref<kiln::Sprite>(brick ? brick->Icon() : nullptr);
        sprite->color = color;
    }
}
