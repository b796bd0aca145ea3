#pragma once

#include <memory>
#include <utility>

#include "game/bricks/Brick.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"

/// `Order`: one order line: how many bricks are still wanted, of which size (the size of
/// `brick`) and in which colour. A plain value made at run time and shared by `std::shared_ptr`:
/// the stack that counts it down, the request boards and event payloads hold the same line, so
/// a lowered `amount` is seen by every holder.
class Order {
public:
    int amount = 0;  ///< bricks still wanted; the receiving stack lowers it per landed brick
    kiln::Ref<Brick> brick;  ///< stands for the wanted brick (size, icon, special flag); not owned
    kiln::Color color{1, 1, 1, 1};  ///< the wanted colour

    Order(int count, kiln::Ref<Brick> of, kiln::Color in) : amount(count), brick(std::move(of)), color(in) {}
};

using OrderPtr = std::shared_ptr<Order>;

/// A brick matches an order line when its size is the size of the line's brick and its colour
/// is the line's colour (both by the brick catalogue's squared tolerance). A line without a
/// brick matches nothing.
bool BrickMatchesOrder(const Brick& brick, const Order& order);
