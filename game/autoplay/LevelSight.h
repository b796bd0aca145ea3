#pragma once
/// `LevelSight`: what the auto-player sees of a level on one frame, the way a player reads the
/// screen: where the character stands and what it carries, the output stacks bricks can be
/// taken from (with the producer that fills each), where to stand to give to a stack, and the
/// ground with what stands in the way, and what its machines and gates say they make (`Chain()`).
/// It only reads; it changes nothing in the level.

#include <optional>
#include <vector>

#include "game/autoplay/MachineChain.h"
#include "game/autoplay/WalkGrid.h"
#include "game/colorgate/MachineColor.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/Producer.h"
#include "game/player/Player.h"

namespace kiln {
class SceneObject;
}

class LevelSight {
public:
    /// Looks at `level`; `Player()` is nullptr when the level has no active player.
    explicit LevelSight(kiln::SceneObject& level);

    ::Player* Player() const { return player; }
    PlayerInventory* Carried() const { return player ? player->GetInventory() : nullptr; }
    /// The character's position on the ground plane.
    kiln::Vec2 PlayerAt() const;
    /// How far the character's body reaches from its centre.
    float PlayerRadius() const { return radius; }

    /// The level's output stacks, in level order.
    const std::vector<MachineInventory*>& Sources() const { return sources; }
    /// The brick the producer filling `source` makes, or nullptr when none fills it.
    Brick* FutureBrick(const MachineInventory& source) const;

    /// Where the character stands to be given bricks from `source`: the stack's middle.
    WalkGrid::Area PickUpArea(const MachineInventory& source) const;
    /// How far inside a receiver's reach a walker first stands to be sure of a hand-over.
    static constexpr float GiveMargin = 0.45f;
    /// Where the standing character's stack sensor overlaps `receiver`'s trigger, kept
    /// `margin` inside that overlap.
    WalkGrid::Area GiveArea(const Inventory<Brick>& receiver, float margin = GiveMargin) const;

    /// The cell size the walkers plan their paths on, units.
    static constexpr float CellSize = 0.25f;

    /// The ground's walkable cells: the ground's area less the walker's radius at its edges,
    /// less every static solid that stands in the walker's height (producers, walls, bricks
    /// resting on input stacks) and every customer, each grown by the walker's radius and
    /// `clearance`. Bricks on output stacks are no obstacle — walking into them picks them up —
    /// unless the carried stack is full (a carry limit), or the character's pick-up trigger
    /// touches them already: a machine's product that landed there while the character stood
    /// by never came to touch it, and is taken only once the character has stepped off and
    /// walks into it anew. Those stand in the way like any solid.
    /// With `takeFrom`, only the bricks of that output stack are walked into (none when it is
    /// nullptr): every other output's bricks stand in the way, as a walker who wants none of
    /// them keeps off them. Colour gates are in the way too (walking through one repaints what
    /// the player carries) unless `throughGates`. Without `aroundCustomers` the customers are
    /// left out: they move and give way, so a walker boxed in by a queue may walk through them.
    WalkGrid BuildGrid(float cellSize, float clearance, bool throughGates = false,
                       bool aroundCustomers = true,
                       std::optional<const MachineInventory*> takeFrom = std::nullopt) const;

    /// The level's machines and colour gates, and what they make of which bricks.
    const MachineChain& Chain() const { return chain; }

private:
    kiln::SceneObject& level;
    ::Player* player = nullptr;
    float radius = 0.4f;
    kiln::Vec2 sensorExtents{1.5f, 1.5f};
    std::optional<kiln::Bounds> pickUp;  ///< the character's pick-up trigger, in the world
    std::vector<MachineInventory*> sources;
    std::vector<Producer*> producers;
    std::vector<MachineColor*> gates;
    MachineChain chain;
};
