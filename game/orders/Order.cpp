/*
 * Compares a brick with an order line by size and colour; the amount plays no part.
 */
#include "game/orders/Order.h"

#include "game/bricks/BrickMatch.h"

bool BrickMatchesOrder(const Brick& brick, const Order& order) {
    const Brick* wanted = order.brick.Get();
    return wanted && SameBrickSize(brick.BrickSize(), wanted->BrickSize()) &&
           SameColor(brick.Color(), order.color);
}
