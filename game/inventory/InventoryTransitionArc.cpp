/*
 * Waits out the delay, solves the launch once from where the item is at that moment, then
 * integrates the flight frame by frame. The launch frame only sets velocity and gravity; motion
 * begins with the next update, and nothing re-aims the throw later.
 */
#include "game/inventory/InventoryTransitionArc.h"

#include "kelvo/base/trajectory/BallisticTrajectory.h"

#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <algorithm>

InventoryTransitionArc::InventoryTransitionArc(InventoryItem& moving, kiln::Vec3 to, float wait)
    : InventoryTransition(moving),
      endPosition(to),
      delay(wait),
      startTime(moving.GetWorld().GetClock().Time()) {}

void InventoryTransitionArc::Update() {
    InventoryItem* carried = item.Get();
    if (!carried) return;
    kiln::Transform& t = carried->GetTransform();
    const kiln::Clock& clock = carried->GetWorld().GetClock();

    if (!isRunning) {
        if (clock.Time() < startTime + delay) return;
        isRunning = true;
        kiln::Vec3 start = t.Position();
        // From y = 1 to an end at y = 3 the apex is 3 + 1.4 = 4.4.
        float apex = std::max(start.y, endPosition.y) + ApexLift;
        kiln::Vec3 launch;
        float g = 0;
        if (Kelvo::Base::BallisticTrajectory::solve_ballistic_arc_lateral(start, LateralSpeed, endPosition,
                                                                          apex, launch, g)) {
            velocity = launch;
            gravity = kiln::Vec3(0.0f, -g, 0.0f);
        } else {
            kiln::Log::Warning("Buuuuuh");
        }
        MoveUnderLevel(*carried);
        return;
    }

    float step = clock.DeltaTime();
    velocity += gravity * step;
    t.SetPosition(t.Position() + velocity * step);

    kiln::Vec3 at = t.Position();
    // The falling test catches a step that jumps past the small arrival radius; requiring downward
    // velocity keeps a climb from below the end from counting.
    if (glm::distance(at, endPosition) < ArriveDistance || (velocity.y < 0.0f && at.y < endPosition.y))
        isComplete = true;
}
