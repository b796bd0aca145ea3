// Coins add up on the real content: every coin a brick's reward or a level's reward promises is
// in the bank, on the counter once it has counted, and in the save file at the end of its frame,
// whatever happens in between (the done panel hiding a count, a kill, a relaunch). One table
// row per path that once lost or hid coins.

#include <string>

#include "game/authoring/CoinBank.h"
#include "game/authoring/CoinReward.h"
#include "game/authoring/DeliveryQuota.h"
#include "game/authoring/LevelFlow.h"
#include "game/machines/MachineInventory.h"
#include "game/ui/CurrencyCounterOverlay.h"
#include "game/ui/GameDonePanel.h"
#include "game/ui/IngamePanel.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/Instantiate.h"
#include "tests/support/GameRun.h"

namespace {

using Kelvo::Base::UiManager;

constexpr int SavedCoins = 155;

struct CoinPath {
    const char* name;
    int bricksBefore;  ///< bricks landing on the drop-off before anything else
    bool finishLevel;  ///< then the quota is filled and the done panel shown
    bool killAtOnce;  ///< the run is killed one frame later, counting or not
    bool pressNext;  ///< Next is pressed on the done panel
};

class CoinsAddUp : public gametest::GameRun, public ::testing::WithParamInterface<CoinPath> {
protected:
    void Launch() {
        Start();
        ASSERT_TRUE(RunUntilLevelBuilt());
    }

    CurrencyCounter* InGameCounter() const {
        auto* overlay = world->FindFirst<CurrencyCounterOverlay>();
        return overlay && overlay->Owner().ActiveInHierarchy() ? overlay->counter.Get() : nullptr;
    }

    GameDonePanel* DonePanel() const {
        UiManager* ui = UiManager::Instance();
        auto* panel = ui ? ui->GetCurrentPanelAs<GameDonePanel>() : nullptr;
        return panel && panel->Owner().ActiveInHierarchy() ? panel : nullptr;
    }

    void Land(MachineInventory& stack) {
        Brick* fab = store->Template<Brick>("bricks/brick-2x3x2.json#brick");
        ASSERT_NE(fab, nullptr);
        stack.AddItem(kiln::Instantiate(*fab, &CurrentLevel()->GetTransform()));
    }

    int SavedCoinsInFile() const {
        std::ifstream in(SaveFile());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.contains("Coins100") ? j["Coins100"].value("coins", -1) : -1;
    }
};

TEST_P(CoinsAddUp, EveryPromisedCoinIsCountedShownAndSavedOnce) {
    const CoinPath& path = GetParam();
    WriteSave(nlohmann::json{{"SaveData100", {{"level", 1}}}, {"Coins100", {{"coins", SavedCoins}}}}.dump());
    Launch();
    ASSERT_NE(InGameCounter(), nullptr);
    EXPECT_EQ(InGameCounter()->ShownCoins(), SavedCoins) << "the saved total from the first frame";
    EXPECT_EQ(InGameCounter()->text->text, std::to_string(SavedCoins));

    Frames(1);
    auto* quota = CurrentLevel()->Owner().GetComponentInChildren<DeliveryQuota>();
    auto* reward = CurrentLevel()->Owner().GetComponentInChildren<CoinReward>();
    auto* flow = CurrentLevel()->Owner().GetComponent<LevelFlow>();
    ASSERT_TRUE(quota && reward && flow);
    MachineInventory& dropOff = *quota->stack;

    int landed = 0;
    for (int i = 0; i < path.bricksBefore; ++i, ++landed) Land(dropOff);
    if (path.finishLevel) {
        for (; !quota->IsMet(); ++landed) Land(dropOff);
        for (int i = 0; i < 300 && !DonePanel(); ++i) Frames(1);
        ASSERT_NE(DonePanel(), nullptr);
    }
    const int expected = SavedCoins + landed * reward->coins + (path.finishLevel ? flow->coinReward : 0);
    EXPECT_EQ(CoinBank::Instance()->Coins(), expected) << "paid into the bank at once";

    if (path.killAtOnce) {
        Frames(1);
        End(false);  // no quit notice: the process is gone
        EXPECT_EQ(SavedCoinsInFile(), expected) << "written at the end of the frame that paid";
        Launch();
        ASSERT_NE(InGameCounter(), nullptr);
        EXPECT_EQ(InGameCounter()->ShownCoins(), expected) << "shown from the relaunch's first frame";
        return;
    }

    if (GameDonePanel* panel = DonePanel()) {
        CurrencyCounter* counter = panel->counter.Get();
        ASSERT_NE(counter, nullptr);
        EXPECT_TRUE(counter->IsCounting()) << "the level's reward flies into the done panel's counter";
        EXPECT_LT(panel->ShownEarned(), expected - SavedCoins) << "the earned coins count up";
        for (int i = 0; i < 600 && counter->IsCounting(); ++i) Frames(1);
        EXPECT_EQ(counter->ShownCoins(), expected);
        EXPECT_EQ(panel->ShownEarned(), expected - SavedCoins);
        EXPECT_EQ(panel->coinsLabel->text, "+" + std::to_string(expected - SavedCoins) + " coins");
        if (path.pressNext) {
            panel->nextButton->Click();
            Frames(1);
        }
    }
    CurrencyCounter* counter = InGameCounter();
    if (!path.finishLevel || path.pressNext) {
        ASSERT_NE(counter, nullptr);
        for (int i = 0; i < 600 && counter->IsCounting(); ++i) Frames(1);
        EXPECT_FALSE(counter->IsCounting());
        EXPECT_EQ(counter->ShownCoins(), expected) << "the in-game counter ends at the bank's total";
    }
    EXPECT_EQ(CoinBank::Instance()->Coins(), expected) << "nothing paid twice";
    End();
    EXPECT_EQ(SavedCoinsInFile(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CoinsAddUp,
    ::testing::Values(CoinPath{"BricksCounted", 2, false, false, false},
                      CoinPath{"BricksKilledInFlight", 2, false, true, false},
                      CoinPath{"LevelRewardOnTheDonePanel", 0, true, false, false},
                      CoinPath{"DonePanelHidesACountAndNextShowsTheTotal", 2, true, false, true},
                      CoinPath{"KilledOnTheDonePanel", 0, true, true, false}),
    [](const ::testing::TestParamInfo<CoinPath>& row) { return std::string(row.param.name); });

}  // namespace
