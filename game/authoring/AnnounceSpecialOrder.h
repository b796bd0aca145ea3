#pragma once

#include "game/bricks/Brick.h"
#include "game/orders/Order.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/render/Material.h"

/// `AnnounceSpecialOrder`: level glue for levels without a construct, so their special
/// machines have something to make. One frame after its first frame (so that every special
/// machine of the level, whatever its place in the file, has subscribed on its own first
/// frame) it raises `SpecialOrderChanged` on the central bus with an order of `amount` bricks
/// like `brick` in the colour of `color`. `Announce` raises it again (for wiring).
class AnnounceSpecialOrder : public kiln::Component {
    KILN_OBJECT(AnnounceSpecialOrder, kiln::Component)
public:
    kiln::Ref<Brick> brick;  ///< the special brick wanted
    kiln::Ref<kiln::Material> color;  ///< its colour
    std::int32_t amount = 1;

    void Reflect(kiln::FieldVisitor& v) override;

    void Announce();

protected:
    void Start() override;

private:
    kiln::Routine AnnounceNextFrame();

    OrderPtr order;
};
