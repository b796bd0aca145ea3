#pragma once

#include "game/inventory/InventoryTransition.h"

#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"

/// Flies an item straight to a point given in a (possibly moving) target transform's space and
/// turns it to an orientation relative to that transform: after `delay` seconds, at most 20.5
/// units and 360 degrees per second, the target re-read every frame. Complete when the item is
/// within 0.05 units of the target point.
class InventoryTransitionSeek : public InventoryTransition {
public:
    static constexpr float Speed = 20.5f;  ///< units per second
    static constexpr float TurnSpeed = 360.0f;  ///< degrees per second
    static constexpr float ArriveDistance = 0.05f;

    /// Moves the item under the level at once (keeping its world pose); the delay counts from
    /// now (game time).
    InventoryTransitionSeek(InventoryItem& item, kiln::Transform& endTransform, kiln::Vec3 endLocalPosition,
                            kiln::Quat endLocalRotation, float delay);

    /// A target transform that is gone stops the item where it is (never complete).
    void Update() override;

private:
    kiln::Ref<kiln::Transform> endTransform;
    kiln::Vec3 endLocalPosition;
    kiln::Quat endLocalRotation;
    float delay;  ///< seconds before the flight
    double startTime;  ///< game time at construction
    bool isRunning = false;
};
