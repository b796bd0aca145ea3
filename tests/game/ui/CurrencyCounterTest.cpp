// The coin counter with real coin bursts: coins home in on the counter and count up as they
// hit, the end total snaps in once every burst is done (overlapping bursts included), and a
// disabled counter drops its bursts.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/ui/CurrencyCounter.h"
#include "game/ui/CurrencyExplosion.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/ui/Text.h"

namespace {

using kiln::Vec3;
constexpr float Step = 1.0f / 60;

/// A counter 10 units ahead of the origin with a 2 × 2 collider, and an inactive burst
/// template whose coins start still and turn towards the counter, ending where they hit it.
class CurrencyCounterTest : public ::testing::Test {
protected:
    CurrencyCounterTest() {
        kiln::SceneObject& panel = world.CreateObject("Panel");
        kiln::SceneObject& counterObject = world.CreateObject("Counter");
        counterObject.GetTransform().SetParent(&panel.GetTransform(), false);
        counterObject.GetTransform().SetPosition({0, 0, 10});
        auto& box = counterObject.AddComponent<kiln::BoxCollider>();
        box.SetSize({2, 2, 0.5f});
        box.SetTrigger(true);
        counter = &counterObject.AddComponent<CurrencyCounter>();
        kiln::SceneObject& label = world.CreateObject("Count");
        label.GetTransform().SetParent(&counterObject.GetTransform(), false);
        text = &label.AddComponent<kiln::Text>();
        counter->text = kiln::Ref<kiln::Text>(text);
        counter->collider = kiln::Ref<kiln::Collider>(&box);

        fab = &world.CreateObject("Coins");
        fab->SetActive(false);
        coins = &fab->AddComponent<kiln::ParticleSystem>();
        Aim(*coins, box);
        fab->AddComponent<CurrencyExplosion>();
        counter->currencyExplosionFab = kiln::Ref<CurrencyExplosion>(fab->GetComponent<CurrencyExplosion>());
    }

    static void Aim(kiln::ParticleSystem& ps, kiln::Collider& target) {
        ps.duration = 1;
        ps.looping = false;
        ps.playOnAwake = true;
        ps.startSpeed = 0;
        ps.startLifetime = 10;
        ps.startSize = 0.1f;
        ps.homingTarget = kiln::Ref<kiln::Transform>(&target.GetTransform());
        ps.homingSpeed = 12;
        ps.homingRate = 30;
        ps.collision.colliders = {kiln::Ref<kiln::Collider>(&target)};
        ps.collision.killOnCollision = true;
    }

    /// Counts the counter's start and done notices into `started` and `done`.
    void Listen(int& started, int& done) {
        counter->OnCountStart.AddListener(
            kiln::Delegate<void()>::Lambda(static_cast<const void*>(this), 1, [&started] { ++started; }));
        counter->OnCountDone.AddListener(
            kiln::Delegate<void()>::Lambda(static_cast<const void*>(this), 2, [&done] { ++done; }));
    }

    /// Runs frames until the counter stops counting (at most 10 s), noting the shown counts.
    std::vector<int> CountUntilDone() {
        std::vector<int> shown;
        for (int i = 0; i < 600 && counter->IsCounting(); ++i) {
            world.RunFrame(Step);
            shown.push_back(counter->ShownCoins());
        }
        return shown;
    }

    kiln::World world;
    CurrencyCounter* counter = nullptr;
    kiln::Text* text = nullptr;
    kiln::SceneObject* fab = nullptr;
    kiln::ParticleSystem* coins = nullptr;
};

TEST_F(CurrencyCounterTest, ABurstCountsUpAsCoinsHitAndEndsAtTheExactTotal) {
    counter->SetValue(5);
    int started = 0, done = 0;
    Listen(started, done);

    counter->RewardCoins({0, 0, 0}, 10);
    EXPECT_TRUE(counter->IsCounting());
    EXPECT_EQ(counter->TotalAfterReward(), 15);
    ASSERT_EQ(counter->RunningBursts(), 1u);
    const std::vector<int> shown = CountUntilDone();
    ASSERT_FALSE(counter->IsCounting());

    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1)) << "coins only ever add";
    // Coin by coin, not all at once at the end.
    EXPECT_GE(std::set<int>(shown.begin(), shown.end() - 1).size(), 8u);
    EXPECT_GE(shown[shown.size() - 2], 14) << "nearly all coins counted before the burst was done";
    EXPECT_EQ(counter->ShownCoins(), 15);
    EXPECT_EQ(text->text, "15");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(counter->RunningBursts(), 0u);
}

TEST_F(CurrencyCounterTest, CoinsThatMissStillEndAtTheTotalAndCoinsWorthMoreCountMore) {
    // Coins that never reach the counter: nothing counts until the burst is done.
    coins->collision.colliders.clear();
    coins->startLifetime = 0.5f;
    counter->RewardCoins({0, 0, 0}, 10);
    std::vector<int> shown = CountUntilDone();
    EXPECT_EQ(std::count(shown.begin(), shown.end() - 1, 0), static_cast<long>(shown.size()) - 1);
    EXPECT_EQ(counter->ShownCoins(), 10);

    // Coins worth 3 each: the two-argument reward totals 3 per coin; a given lower total
    // wins over however many hit.
    Aim(*coins, *counter->collider.Get());
    fab->GetComponent<CurrencyExplosion>()->value = 3;
    counter->RewardCoins({0, 0, 0}, 4);
    EXPECT_EQ(counter->TotalAfterReward(), 22);
    counter->RewardCoins({0, 0, 0}, 4, 12);
    shown = CountUntilDone();
    EXPECT_GT(*std::max_element(shown.begin(), shown.end()), 12) << "hits counted 3 each";
    EXPECT_EQ(counter->ShownCoins(), 12);
}

TEST_F(CurrencyCounterTest, OverlappingBurstsEndAtTheLaterTotal) {
    int started = 0, done = 0;
    Listen(started, done);
    counter->RewardCoins({0, 0, 0}, 10);
    int i = 0;
    for (; i < 600 && counter->ShownCoins() < 4; ++i) world.RunFrame(Step);
    ASSERT_EQ(counter->ShownCoins(), 4) << "coins come one by one";
    counter->RewardCoins({0, 1, 0}, 5);  // ends at 4 + 5
    EXPECT_EQ(counter->RunningBursts(), 2u);
    const std::vector<int> shown = CountUntilDone();
    EXPECT_GT(*std::max_element(shown.begin(), shown.end()), 9) << "both bursts' coins were counted";
    EXPECT_EQ(counter->ShownCoins(), 9);
    EXPECT_EQ(started, 1) << "the second reward came while counting";
    EXPECT_EQ(done, 1);
}

TEST_F(CurrencyCounterTest, InitSetsASteadyRateAndALimit) {
    coins->duration = 2;
    CurrencyExplosion& burst = *fab->GetComponent<CurrencyExplosion>();
    burst.Init(10);
    EXPECT_FLOAT_EQ(coins->rateOverTime, 6);
    EXPECT_EQ(coins->maxParticles, 10);
}

TEST_F(CurrencyCounterTest, ParticlesOfAnotherKindHitWithoutCounting) {
    kiln::SceneObject& sparks = world.CreateObject("Sparks");
    kiln::ParticleSystem& ps = sparks.AddComponent<kiln::ParticleSystem>();
    Aim(ps, *counter->collider.Get());
    ps.Emit(5);
    int hits = 0;
    for (int i = 0; i < 120; ++i) {
        world.RunFrame(Step);
        hits += ps.CollisionEventsWith(counter->Owner());
    }
    EXPECT_GT(hits, 0) << "the sparks reached the counter";
    EXPECT_EQ(counter->ShownCoins(), 0);
    EXPECT_FALSE(counter->IsCounting());
}

TEST_F(CurrencyCounterTest, DisablingDropsTheRunningBursts) {
    counter->RewardCoins({0, 0, 0}, 10);
    counter->RewardCoins({0, 1, 0}, 10);
    std::vector<kiln::SceneObject*> bursts;
    const kiln::Transform& panel = *counter->GetTransform().Parent();
    for (std::size_t i = 0; i < panel.ChildCount(); ++i)
        if (panel.GetChild(i).Owner().GetComponent<CurrencyExplosion>())
            bursts.push_back(&panel.GetChild(i).Owner());
    ASSERT_EQ(bursts.size(), 2u) << "bursts are the counter's siblings";
    for (int i = 0; i < 20; ++i) world.RunFrame(Step);
    const int shown = counter->ShownCoins();
    counter->SetEnabled(false);
    EXPECT_EQ(counter->RunningBursts(), 0u);
    EXPECT_TRUE(bursts[0]->IsDestroyed() && bursts[1]->IsDestroyed());
    EXPECT_TRUE(counter->IsCounting()) << "left as it was";
    EXPECT_EQ(counter->ShownCoins(), shown);

    // Shown again with no burst left, it finishes the count rather than counting forever.
    int started = 0, done = 0;
    Listen(started, done);
    counter->SetEnabled(true);
    world.RunFrame(Step);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(counter->ShownCoins(), 10) << "the later reward's total";
    EXPECT_EQ(done, 1);
}

TEST_F(CurrencyCounterTest, ATotalFromTheBankIsTheEndOfARunningCountOrShownAtOnce) {
    counter->ShowTotal(40);
    EXPECT_EQ(text->text, "40");
    counter->RewardCoins({0, 0, 0}, 5);
    counter->ShowTotal(47);  // the bank holds two more than this burst brings
    EXPECT_EQ(counter->ShownCoins(), 40) << "the count still rises as the coins hit";
    CountUntilDone();
    EXPECT_EQ(counter->ShownCoins(), 47);
}

TEST_F(CurrencyCounterTest, ABurstComesWithItsParticleSystem) {
    kiln::SceneObject& bare = world.CreateObject("Bare");
    bare.AddComponent<CurrencyExplosion>();
    EXPECT_NE(bare.GetComponent<kiln::ParticleSystem>(), nullptr);
}

}  // namespace
