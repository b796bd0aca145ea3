#pragma once

#include <memory>

#include "game/bricks/Brick.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Material.h"

/// One place of a construct's blueprint: the ghost brick that marks it and the colour a
/// delivered brick must have to fill it.
struct BlueprintBrick {
    /// The ghost: a copy of the authored brick under the blueprint, drawn see-through. Its
    /// `BrickSize` is the place's size and its pose is where the delivered brick rests.
    kiln::Ref<Brick> brick;
    /// The authored brick's material; its main colour is the colour the place wants. Held
    /// here because the authored brick, whose private copy it usually is, is destroyed once
    /// the blueprint is made.
    std::shared_ptr<kiln::Material> color;
    /// A delivered brick has been built into this place; never cleared in the game.
    bool occupied = false;

    /// The wanted colour (white when the authored brick had no material).
    kiln::Color WantedColor() const { return color ? color->color : kiln::Color{1, 1, 1, 1}; }
};
