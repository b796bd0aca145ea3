/*
 * Runs a coin count from reward to final total. RewardCoins sets the target and starts a burst,
 * OnParticleCollision raises the shown figure as coins land, and Update removes finished bursts
 * until none is left and FinishCount shows the target. The shown figure and the target are kept
 * apart, so hits may fall short or overshoot in between. One count can span several overlapping
 * bursts.
 */
#include "game/ui/CurrencyCounter.h"

#include "kiln/audio/Audio.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/trace/TraceEvent.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

namespace {

/// a + b × c kept inside the 32-bit range (a huge reward must not wrap to a negative count).
std::int32_t AddCoins(std::int32_t a, std::int64_t b, std::int64_t c) {
    // Summed in 64 bits, then clamped: 2,000,000,000 + 100,000 × 10,000 gives 3,000,000,000, which
    // comes back as 2,147,483,647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b * c;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void CurrencyCounter::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("text", text);
    v.Field("collider", collider);
    v.Field("currencyExplosionFab", currencyExplosionFab);
}

void CurrencyCounter::Awake() {
    OnCountStart = kiln::Event<>();
    OnCountDone = kiln::Event<>();
}

void CurrencyCounter::SetValue(int value) {
    cachedCoins = value;
    if (kiln::Text* t = text.Get()) t->text = std::to_string(value);
}

void CurrencyCounter::RewardCoins(kiln::Vec3 position, int coinCount) {
    const CurrencyExplosion* fab = currencyExplosionFab.Get();
    RewardCoins(position, coinCount, AddCoins(cachedCoins, coinCount, fab ? fab->Value() : 1));
}

void CurrencyCounter::RewardCoins(kiln::Vec3 position, int coinCount, int endTotalAmount) {
    if (!isCounting) OnCountStart.Invoke();
    GetWorld().Service<kiln::Audio>().Play(kiln::SoundEffect::Coins);
    isCounting = true;
    if (const CurrencyExplosion* fab = currencyExplosionFab.Get()) {
        kiln::Transform* parent = GetTransform().Parent();
        CurrencyExplosion& burst = kiln::Instantiate(*fab, parent, position, kiln::QuatIdentity);
        // A burst kept as an inactive part of the panel's own template comes out inactive.
        burst.Owner().SetActive(true);
        burst.Init(coinCount);
        explosions.emplace_back(&burst);
    }
    // Must be set before the FinishCount call below, which reads it.
    cahcedTotalAfterReward = endTotalAmount;
    if (!currencyExplosionFab) {
        // Nothing will fly, so nothing would ever finish the count: show the total now.
        kiln::Log::Error(
            "CurrencyCounter on '{}': currencyExplosionFab names no burst; the count jumps to {}", Name(),
            endTotalAmount);
        // Bursts from earlier rewards may still be flying; then Update finishes the count once
        // they are done.
        if (explosions.empty()) FinishCount();
    }
    if (TraceEvent e{GetWorld(), "coins_rewarded"})
        e.Set("coins", coinCount)
            .Set("total", endTotalAmount)
            .Set("at", position)
            .SetPath("counter", Owner());
}

void CurrencyCounter::ShowTotal(int total) {
    if (isCounting)
        cahcedTotalAfterReward = total;
    else
        SetValue(total);
}

void CurrencyCounter::OnParticleCollision(kiln::SceneObject& particles) {
    const CurrencyExplosion* burst = particles.GetComponent<CurrencyExplosion>();
    if (!burst) return;
    // With 40 shown, three hits of a burst worth 5 a coin show 55. Particles without a
    // CurrencyExplosion were turned away above.
    SetValue(AddCoins(cachedCoins, burst->GetCollisionEvents(Owner()), burst->Value()));
}

void CurrencyCounter::Update() {
    // Still counting with no burst: the bursts were dropped while the counter was hidden.
    if (explosions.empty() && !isCounting) return;
    // Walks backwards so that erasing an entry doesn't shift those still to be visited. Entries
    // whose burst is already gone are erased too.
    for (std::size_t i = explosions.size(); i-- > 0;) {
        CurrencyExplosion* burst = explosions[i].Get();
        if (burst && !burst->Done()) continue;
        if (burst) kiln::Destroy(&burst->Owner());
        explosions.erase(explosions.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (explosions.empty()) FinishCount();
}

void CurrencyCounter::FinishCount() {
    SetValue(cahcedTotalAfterReward);
    // Cleared before OnCountDone is raised, so a listener that starts another reward from there
    // gets a new OnCountStart.
    isCounting = false;
    if (TraceEvent e{GetWorld(), "coins_counted"}) e.Set("total", cachedCoins).SetPath("counter", Owner());
    OnCountDone.Invoke();
}

void CurrencyCounter::OnDisable() {
    for (const auto& e : explosions)
        if (CurrencyExplosion* burst = e.Get()) kiln::Destroy(&burst->Owner());
    // isCounting is left as it is: if a count was running, the next Update gets past its early
    // return and finishes it.
    explosions.clear();
}
