#pragma once

#include "game/bricks/Brick.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Material.h"

/// `OrderData`: one authored order row of a `CustomerOrderList`: a customer asks for `amount`
/// bricks like `brick` in the main colour of `material`.
struct OrderData {
    int amount = 1;  ///< bricks asked for; at least 1
    kiln::Ref<Brick> brick;  ///< a brick template: the wanted size and icon
    kiln::Ref<kiln::Material> material;  ///< its main colour is the wanted colour

    void Reflect(kiln::FieldVisitor& v);
};
