#pragma once

#include "game/inventory/InventoryTransition.h"

#include "kiln/core/Math.h"

/// Throws an item along a ballistic arc to a fixed world point: after `delay` seconds the throw
/// starts from where the item then is (lateral speed 6.2 units per second, apex 1.4 units above
/// the higher end), then gravity bends it down each frame. Complete when the item is within
/// 0.05 units of the end, or falling and below it. A target straight above or below the item
/// has no arc: "Buuuuuh" is logged and the item stays put.
class InventoryTransitionArc : public InventoryTransition {
public:
    static constexpr float LateralSpeed = 6.2f;  ///< units per second
    static constexpr float ApexLift = 1.4f;  ///< units above the higher end
    static constexpr float ArriveDistance = 0.05f;

    /// Nothing moves yet; the delay counts from now (game time).
    InventoryTransitionArc(InventoryItem& item, kiln::Vec3 endPosition, float delay);

    void Update() override;

private:
    kiln::Vec3 endPosition;
    kiln::Vec3 velocity{0, 0, 0};  ///< units per second
    kiln::Vec3 gravity{0, 0, 0};  ///< units per second², applied each frame
    float delay;  ///< seconds before the throw
    double startTime;  ///< game time at construction
    bool isRunning = false;
};
