#pragma once

#include "game/ui/CurrencyCounter.h"
#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Camera.h"

/// `CurrencyCounterOverlay`: the coin counter for callers that think in world positions: a
/// reward from a point of the 3D world starts its burst at the point of the canvas that covers
/// it.
class CurrencyCounterOverlay : public Kelvo::Base::BasePanel {
    KILN_OBJECT(CurrencyCounterOverlay, Kelvo::Base::BasePanel)
public:
    kiln::Ref<CurrencyCounter> counter;

    void Reflect(kiln::FieldVisitor& v) override;

    void SetCount(int value);
    /// `cam` shows `worldPosition` (none: the main camera).
    void RewardCoins(kiln::Vec3 worldPosition, int coinCount, int endTotalAmount,
                     kiln::Camera* cam = nullptr);
    void RewardCoins(kiln::Vec3 worldPosition, int coinCount, kiln::Camera* cam = nullptr);

private:
    /// The canvas point over `position` as `cam` (none: the main camera) shows it: the screen
    /// point of `position`, taken along the UI camera's ray through it to the canvas's plane
    /// distance. `position` itself when there is no camera or no canvas to place it on.
    kiln::Vec3 GetWorldPositionOnCanvas(kiln::Vec3 position, kiln::Camera* cam) const;
};
