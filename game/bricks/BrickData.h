#pragma once

#include "game/bricks/Brick.h"

#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Material.h"

/// A brick template paired with a colour material: what a blueprint still wants.
struct BrickData {
    kiln::Ref<Brick> brick;
    kiln::Ref<kiln::Material> material;

    BrickData() = default;
    BrickData(kiln::Ref<Brick> of, kiln::Ref<kiln::Material> look)
        : brick(std::move(of)), material(std::move(look)) {}

    /// The colour of `material` (white when there is none).
    kiln::Color color() const {
        const kiln::Material* m = material.Get();
        return m ? m->color : kiln::Color{1, 1, 1, 1};
    }

    void Reflect(kiln::FieldVisitor& v);
};
