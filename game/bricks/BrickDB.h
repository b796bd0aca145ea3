#pragma once

#include "game/bricks/Brick.h"

#include "kiln/core/Math.h"
#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Material.h"

#include <vector>

/// `BrickDB`: the brick catalogue, a data asset listing every brick template and the game's
/// colour materials. Reached as `Main::Instance()->Variables()->brickDB`. Machines look up the
/// template of the size they make; the order of `bricks` decides ties.
class BrickDB : public kiln::Asset {
    KILN_OBJECT(BrickDB, kiln::Asset)
public:
    std::vector<kiln::Ref<Brick>> bricks;  ///< templates, earlier ones win look-ups
    std::vector<kiln::Ref<kiln::Material>> colors;  ///< the colour materials

    void Reflect(kiln::FieldVisitor& v) override;

    /// The first template whose `BrickSize` matches `size` (`SameBrickSize`); false and none
    /// when there is none. Asking fills each template's own size cache.
    bool TryGetBrickFabBySize(kiln::Vec3 size, Brick*& brick) const;
    /// A uniformly random template (one draw from the shared generator), none for an empty list.
    Brick* GetRandomBrickFab() const;
    /// A uniformly random colour material, none for an empty list.
    kiln::Material* GetRandomColor() const;
};
