#pragma once

#include "game/bricks/Brick.h"
#include "game/bricks/BrickMatch.h"
#include "game/orders/Order.h"

/// `BrickKind`: what a player reads off a brick — its size in brick units, its colour and
/// whether it is special. The auto-player plans with kinds of bricks that do not exist yet (a
/// machine's product, a brick after the paint gate), so it matches kinds, not bricks.
struct BrickKind {
    kiln::Vec3 size{0};
    kiln::Color color{1, 1, 1, 1};
    bool special = false;

    static BrickKind Of(const Brick& brick) { return {brick.BrickSize(), brick.Color(), brick.IsSpecial()}; }

    /// An order line's brick: its size and special flag in the line's colour.
    bool Matches(const Order& line) const {
        const Brick* wanted = line.brick.Get();
        return wanted && SameBrickSize(size, wanted->BrickSize()) && SameColor(color, line.color);
    }
};
