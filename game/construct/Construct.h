#pragma once

#include <vector>

#include "game/bricks/Brick.h"
#include "game/construct/ConstructBlueprint.h"
#include "game/construct/ConstructInventory.h"
#include "game/orders/CustomerRequest.h"
#include "game/orders/Order.h"
#include "kelvo/base/values/PositionAndRotation.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"

/// `Construct`: a structure the player builds by delivering bricks. The level author models
/// the finished structure from bricks below this object. On its first frame the construct
/// turns the model into its blueprint's ghost places, destroys the authored bricks, makes one
/// order line per size and colour of the places (in the order of their first places), shows
/// the lines on its build board, hands them to its stack and announces the first line
/// (`OrderChanged`) and the first special line (`SpecialOrderChanged`, only ever then) on the
/// central bus. After every landing it updates the board and announces the first open line,
/// or no line once every line is at 0, when it logs "Hurray". Nothing else happens then.
class Construct : public kiln::Component {
    KILN_OBJECT(Construct, kiln::Component)
public:
    using PositionAndRotation = Kelvo::Base::PositionAndRotation;

    kiln::Ref<ConstructBlueprint> blueprint;
    kiln::Ref<CustomerRequest> buildRequest;  ///< the build board
    kiln::Ref<ConstructInventory> inventory;

    void Reflect(kiln::FieldVisitor& v) override;

    /// The authored bricks between `FindBricks` and the blueprint's copies; empty after start.
    std::vector<Brick*> Bricks() const;
    /// Every brick on this object and its active descendants, depth first, parents before
    /// children.
    std::vector<Brick*> FindBricks() const;

    /// The world pose of the ghost of the first free place of `brick`'s kind. With no free
    /// place (never for bricks taken through the stack's `Accepts`) the stack's own pose.
    PositionAndRotation GetWantedPosition(const Brick& brick) const;
    /// The world pose of `ghost` (a place of the blueprint); the stack's own pose for none.
    PositionAndRotation PoseOf(const Brick* ghost) const;
    /// Marks the first free place of `brick`'s kind occupied; nothing when there is none.
    void Build(const Brick& brick);
    /// Marks the place of `ghost` occupied by `brick` (the place it was bound for); nothing
    /// when `ghost` is none or filled already.
    void BuildAt(const Brick& brick, const Brick* ghost);

    /// Whether every line is at 0 (false before start and for a construct with no lines).
    bool IsComplete() const;

protected:
    /// The start steps, in order.
    void Start() override;

private:
    /// One line per (size, colour) of the free places, compared exactly, in first-place order.
    std::vector<OrderPtr> MakeOrderLines() const;
    /// A brick landed on (or left) the stack: the board and `OrderChanged` follow the lines.
    void OnStackChanged();
    /// Raises `OrderChanged` with `order` (none: no open line).
    void AnnounceOrder(Order* order);

    std::vector<kiln::Ref<Brick>> bricks;
    bool started = false;
};
