/*
 * Waits out the delay, then steps position and rotation separately toward a goal recomputed from
 * the target transform. Distance alone decides completion, so the turn may still be unfinished
 * then.
 */
#include "game/inventory/InventoryTransitionSeek.h"

#include "kiln/core/World.h"

#include <cmath>

InventoryTransitionSeek::InventoryTransitionSeek(InventoryItem& moving, kiln::Transform& to,
                                                 kiln::Vec3 localPosition, kiln::Quat localRotation,
                                                 float wait)
    : InventoryTransition(moving),
      endTransform(&to),
      endLocalPosition(localPosition),
      endLocalRotation(localRotation),
      delay(wait),
      startTime(moving.GetWorld().GetClock().Time()) {
    MoveUnderLevel(moving);
}

void InventoryTransitionSeek::Update() {
    InventoryItem* carried = item.Get();
    kiln::Transform* end = endTransform.Get();
    if (!carried || !end) return;
    kiln::Transform& t = carried->GetTransform();
    const kiln::Clock& clock = carried->GetWorld().GetClock();

    if (!isRunning) {
        if (clock.Time() < startTime + delay) return;
        isRunning = true;
        // The item may have gained another parent during the delay, so it is moved again; flight
        // starts with the next update.
        MoveUnderLevel(*carried);
        return;
    }

    float step = clock.DeltaTime();
    kiln::Vec3 target = end->TransformPoint(endLocalPosition);
    t.SetPosition(kiln::MoveTowards(t.Position(), target, Speed * step));

    kiln::Quat wanted = end->Rotation() * endLocalRotation;
    kiln::Quat now = t.Rotation();
    float maxTurn = TurnSpeed * step;
    // The absolute dot treats q and -q as the same rotation. A remainder within this frame's turn,
    // 7.2 degrees for a 0.02 s step, is finished at once.
    if (std::abs(glm::dot(now, wanted)) > 0.999999f || kiln::AngleBetween(now, wanted) <= maxTurn)
        t.SetRotation(wanted);
    else
        t.SetRotation(kiln::RotateTowards(now, wanted, maxTurn));

    if (glm::distance(t.Position(), target) < ArriveDistance) isComplete = true;
}
