#pragma once

#include <cstdint>
#include <vector>

#include "game/ui/CurrencyExplosion.h"
#include "kiln/anim/ParticleCollisionReceiver.h"
#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/physics/Collider.h"
#include "kiln/ui/Text.h"

/// `CurrencyCounter`: the coin count on the canvas. A reward starts a coin burst that flies
/// to the counter; each coin that hits the counter's collider adds its value to the shown
/// count, and when every running burst is done the count snaps to the total the reward asked
/// for (so coins that miss, or hit twice, don't change the end result).
///
/// Counting runs in the per-frame update (bursts that are done are removed, newest first) and
/// in the particle-collision notice, which comes after the frame's late updates. A counter
/// hidden mid-count drops its bursts and keeps what it showed; the first frame it is back, with
/// no burst left, it finishes the count, so the end total is never lost.
class CurrencyCounter : public kiln::Component, public kiln::ParticleCollisionReceiver {
    KILN_OBJECT(CurrencyCounter, kiln::Component)
public:
    kiln::Ref<kiln::Text> text;  ///< shows the count
    kiln::Ref<kiln::Collider> collider;  ///< what the coins hit (on this object)
    kiln::Ref<CurrencyExplosion> currencyExplosionFab;  ///< the burst template

    /// Raised when a reward starts while nothing was counting, and when the last burst is done.
    /// Only run-time listeners hear them: they are made anew when the counter is created.
    kiln::Event<> OnCountStart, OnCountDone;

    void Reflect(kiln::FieldVisitor& v) override;

    /// Shows `value` and takes it as the count.
    void SetValue(int value);
    /// A burst of `coinCount` coins from `position` (world), ending at the shown count plus
    /// the coins' worth.
    void RewardCoins(kiln::Vec3 position, int coinCount);
    /// A burst of `coinCount` coins from `position` (world), ending at `endTotalAmount`; a later
    /// reward's total replaces an earlier one's.
    void RewardCoins(kiln::Vec3 position, int coinCount, int endTotalAmount);
    /// The total the count must arrive at, from whoever keeps the coins: while counting it
    /// becomes the end total (the bursts still count up to it), else it is shown at once.
    void ShowTotal(int total);

    bool IsCounting() const { return isCounting; }
    /// The count shown now.
    int ShownCoins() const { return cachedCoins; }
    /// The count to show when every burst is done.
    int TotalAfterReward() const { return cahcedTotalAfterReward; }
    std::size_t RunningBursts() const { return explosions.size(); }

    void OnParticleCollision(kiln::SceneObject& particles) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    /// Shows the end total, leaves the counting state and raises `OnCountDone`.
    void FinishCount();

    std::vector<kiln::Ref<CurrencyExplosion>> explosions;
    std::int32_t cachedCoins = 0;
    std::int32_t cahcedTotalAfterReward = 0;
    bool isCounting = false;
};
