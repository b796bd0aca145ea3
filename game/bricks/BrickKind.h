#pragma once

#include "game/bricks/Brick.h"

/// `BrickKind`: what a player reads off a brick — its size in brick units, its colour and
/// whether it is special. Machines state what they make as kinds, and the auto-player plans
/// with kinds of bricks that do not exist yet (a machine's product, a brick after the paint
/// gate), so both match kinds, not bricks.
struct BrickKind {
    kiln::Vec3 size{0};
    kiln::Color color{1, 1, 1, 1};
    bool special = false;

    static BrickKind Of(const Brick& brick) { return {brick.BrickSize(), brick.Color(), brick.IsSpecial()}; }
};
