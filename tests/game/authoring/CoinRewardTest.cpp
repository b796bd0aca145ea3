// Coins on the real content: the in-game panel carries the coin counter overlay, a reward from
// a world point starts its burst on the canvas over that point, the coins fly to the counter
// and the count ends at the total; the drop-off pays coins for each brick it takes; both
// moments are traced.

#include "../trace/TraceRecorder.h"
#include "game/authoring/CoinReward.h"
#include "game/machines/MachineInventory.h"
#include "game/player/Player.h"
#include "game/ui/CurrencyCounterOverlay.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/core/Transform.h"
#include "kiln/render/Camera.h"
#include "tests/support/GameRun.h"

namespace {

using kiln::Vec3;

class Coins : public gametest::GameRun {
protected:
    void StartLevelOne() {
        Start();
        world->SetTrace(&trace);
        ASSERT_TRUE(RunUntilLevelBuilt());
        Frames(2);
        overlay = world->FindFirst<CurrencyCounterOverlay>();
        ASSERT_NE(overlay, nullptr) << "the in-game panel shows the coin counter";
        counter = overlay->counter.Get();
        ASSERT_NE(counter, nullptr);
    }
    /// The burst objects beside the counter.
    std::vector<kiln::SceneObject*> Bursts() const {
        std::vector<kiln::SceneObject*> out;
        const kiln::Transform& parent = *counter->GetTransform().Parent();
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            kiln::SceneObject& o = parent.GetChild(i).Owner();
            if (o.ActiveSelf() && o.GetComponent<CurrencyExplosion>()) out.push_back(&o);
        }
        return out;
    }
    void RunUntilCounted() {
        for (int i = 0; i < 600 && counter->IsCounting(); ++i) Frames(1);
        ASSERT_FALSE(counter->IsCounting());
    }

    tracetest::TraceRecorder trace;
    CurrencyCounterOverlay* overlay = nullptr;
    CurrencyCounter* counter = nullptr;
};

TEST_F(Coins, ARewardFromAWorldPointFliesFromTheCanvasOverItToTheCounter) {
    StartLevelOne();
    Player* player = world->FindFirst<Player>();
    ASSERT_NE(player, nullptr);
    const Vec3 from = player->GetTransform().Position();
    overlay->RewardCoins(from, 6);  // no camera given: the main camera's view

    const std::vector<kiln::SceneObject*> bursts = Bursts();
    ASSERT_EQ(bursts.size(), 1u);
    const kiln::Camera* main = kiln::Camera::Main(*world);
    const kiln::Camera* ui = Kelvo::Base::UiManager::Instance()->Camera();
    const Vec3 burstAt = bursts[0]->GetTransform().Position();
    const Vec3 seen = main->WorldToScreenPoint(from), burstSeen = ui->WorldToScreenPoint(burstAt);
    EXPECT_NEAR(burstSeen.x, seen.x, 0.5f);
    EXPECT_NEAR(burstSeen.y, seen.y, 0.5f);
    const kiln::Ray ray = ui->ScreenPointToRay({seen.x, seen.y});
    EXPECT_NEAR(glm::length(burstAt - ray.origin),
                Kelvo::Base::UiManager::Instance()->Canvas()->planeDistance, 1e-3f);

    int most = 0;
    for (int i = 0; i < 600 && counter->IsCounting(); ++i) {
        Frames(1);
        if (counter->IsCounting()) most = std::max(most, counter->ShownCoins());
    }
    EXPECT_GE(most, 5) << "the coins reached the counter";
    EXPECT_EQ(counter->ShownCoins(), 6);
    EXPECT_EQ(counter->text->text, "6");

    const auto rewarded = trace.Named("coins_rewarded");
    ASSERT_EQ(rewarded.size(), 1u);
    EXPECT_EQ(rewarded[0]["coins"], 6);
    EXPECT_EQ(rewarded[0]["total"], 6);
    const auto counted = trace.Named("coins_counted");
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0]["total"], 6);
    EXPECT_EQ(counted[0]["counter"], rewarded[0]["counter"]);
}

TEST_F(Coins, TheDropOffPaysForEachBrickItTakes) {
    StartLevelOne();
    CoinReward* reward = world->FindFirst<CoinReward>();
    ASSERT_NE(reward, nullptr);
    MachineInventory* dropOff = reward->Owner().GetComponent<MachineInventory>();
    ASSERT_NE(dropOff, nullptr);
    dropOff->stackChanged.Invoke();  // as a brick handed over arrives
    dropOff->stackChanged.Invoke();
    EXPECT_EQ(Bursts().size(), 2u);
    RunUntilCounted();
    EXPECT_EQ(counter->ShownCoins(), 2 * reward->coins);
}

}  // namespace
