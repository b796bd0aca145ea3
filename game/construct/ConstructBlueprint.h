#pragma once

#include <span>
#include <vector>

#include "game/bricks/Brick.h"
#include "game/bricks/BrickData.h"
#include "game/construct/BlueprintBrick.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Material.h"
#include "kiln/render/Outline.h"

class Construct;

/// `ConstructBlueprint`: the empty places of a construct. When the construct starts, `Init`
/// copies each authored brick as a ghost under this object (same world pose, drawn with
/// `blueprintMaterial`, outlined by the `Outline` on this object); each ghost is a place that
/// one delivered brick of its size and colour fills. Places keep the order of the authored
/// bricks, and the first free matching place is always the one filled, so bricks authored
/// from the bottom up make a construct that grows from the bottom up. Places are never freed
/// and ghosts are never hidden: a delivered brick rests exactly over its ghost.
class ConstructBlueprint : public kiln::Component {
    KILN_OBJECT(ConstructBlueprint, kiln::Component)
public:
    kiln::Ref<kiln::Material> blueprintMaterial;  ///< the see-through look of the ghosts

    void Reflect(kiln::FieldVisitor& v) override;

    /// Makes one place per brick of `construct.Bricks()`, in that order, then outlines every
    /// renderer below this object. Called once, by the construct when it starts.
    void Init(Construct& construct);

    /// Number of places.
    int Count() const { return static_cast<int>(blueprintBricks.size()); }
    /// One record per free place, in place order: the ghost and the place's colour material.
    std::vector<BrickData> GetWantedBricks() const;
    /// The ghost of the first free place with `brickType`'s size and colour whose ghost is not
    /// among `taken` (places other bricks in flight are bound for); false (and `brick` none)
    /// when there is no such place.
    bool TryGetNext(const Brick& brickType, Brick*& brick, std::span<const Brick* const> taken = {}) const;
    /// Whether `ghost` is the ghost of a place not filled yet.
    bool IsFree(const Brick* ghost) const;
    /// Marks the first place whose ghost is `brick`; nothing when `brick` is no ghost of this
    /// blueprint.
    void SetOccupied(const Brick* brick, bool occupied);

    /// The index of the place whose ghost is `brick`, or -1.
    int IndexOf(const Brick* brick) const;
    /// The places, in order (read-only).
    const std::vector<BlueprintBrick>& Places() const { return blueprintBricks; }
    kiln::Outline* GetOutline() const { return outline.Get(); }

protected:
    /// Finds the outline on this object.
    void Awake() override;

private:
    kiln::Ref<kiln::Outline> outline;
    std::vector<BlueprintBrick> blueprintBricks;
};
