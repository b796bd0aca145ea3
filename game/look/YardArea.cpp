/*
 * Measures a level by walking its components and growing two ground rectangles. Solid colliders
 * give the yard through their full footprints, while stacks, machines, spots, boards and the
 * player give the play area through their positions alone. A rectangle's y holds world z
 * throughout.
 */
#include "game/look/YardArea.h"

#include "game/bricks/Brick.h"
#include "game/customers/CustomerSpot.h"
#include "game/inventory/Inventory.h"
#include "game/machines/MachineConverter.h"
#include "game/orders/CustomerRequest.h"
#include "game/player/Player.h"
#include "game/player/PlayerInventory.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/physics/BoxCollider.h"

#include <algorithm>

// The first point sets both corners; otherwise the default zeros would pull the world origin into
// the rectangle.
void GroundRect::Add(kiln::Vec2 point) {
    if (empty) {
        min = max = point;
        empty = false;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void GroundRect::Add(const GroundRect& other) {
    // An empty rectangle still has zero corners, which must not be added as if they were points.
    if (other.empty) return;
    Add(other.min);
    Add(other.max);
}

// An empty rectangle stays empty whatever the margin.
GroundRect GroundRect::Grown(float margin) const {
    GroundRect out = *this;
    if (!empty) {
        out.min -= kiln::Vec2(margin);
        out.max += kiln::Vec2(margin);
    }
    return out;
}

namespace {

/// The ground footprint of a box collider: its eight corners as placed in the world.
GroundRect Footprint(const kiln::BoxCollider& box) {
    const kiln::Transform& t = box.GetTransform();
    const kiln::Vec3 half = box.Size() * 0.5f;
    GroundRect out;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on each axis: i = 5 gives +x, -y, +z.
        kiln::Vec3 corner = box.Center() + kiln::Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                      i & 4 ? half.z : -half.z);
        // Corners are transformed before measuring, so a turned box yields the upright rectangle
        // around it: a 2 by 2 box turned 45 degrees about y covers about 2.83 each way.
        kiln::Vec3 world = t.TransformPoint(corner);
        out.Add({world.x, world.z});
    }
    return out;
}

kiln::Vec2 OnGround(const kiln::SceneObject& object) {
    kiln::Vec3 p = object.GetTransform().Position();
    return {p.x, p.z};
}

}  // namespace

YardArea YardArea::Of(const kiln::SceneObject& level) {
    YardArea area;
    for (kiln::BoxCollider* box : level.GetComponentsInChildren<kiln::BoxCollider>(true)) {
        // Bricks lie inside the yard whatever they are; triggers hold nobody in.
        if (box->IsTrigger() || box->GetComponent<Brick>()) continue;
        area.yard.Add(Footprint(*box));
    }
    for (auto* stack : level.GetComponentsInChildren<Inventory<Brick>>(true)) {
        if (dynamic_cast<PlayerInventory*>(stack)) continue;  // the carried stack goes where the player goes
        // Only the object's position counts, not its size, so a lone stack gives a rectangle of
        // zero size that is still not empty.
        area.play.Add(OnGround(stack->Owner()));
    }
    // What a player reads and serves: machines, customer spots and their boards.
    for (auto* machine : level.GetComponentsInChildren<MachineConverter>(true))
        area.play.Add(OnGround(machine->Owner()));
    for (auto* spot : level.GetComponentsInChildren<CustomerSpot>(true))
        area.play.Add(OnGround(spot->Owner()));
    for (auto* board : level.GetComponentsInChildren<CustomerRequest>(true))
        area.play.Add(OnGround(board->Owner()));
    // The player's position is read at the moment of this call, so a later call could give a
    // different play area.
    if (auto* player = level.GetComponentInChildren<Player>(true)) area.play.Add(OnGround(player->Owner()));
    return area;
}
