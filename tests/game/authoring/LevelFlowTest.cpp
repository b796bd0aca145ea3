// The level glue on the real content: a level is done when its quota has landed, the done
// panel's Next saves the next level with the coins and builds it; a level that runs out of
// time shows the game-over panel and Retry builds it again; coins stand beside the level in
// the save file; a run with a chosen level leaves the save file alone.

#include <string>

#include "../trace/TraceRecorder.h"
#include "game/authoring/CoinBank.h"
#include "game/authoring/CoinReward.h"
#include "game/authoring/DeliveryQuota.h"
#include "game/authoring/GoalStrip.h"
#include "game/authoring/LevelFlow.h"
#include "game/player/Player.h"
#include "game/player/PlayerInventory.h"
#include "game/spine/RunStart.h"
#include "game/spine/SaveGameManager.h"
#include "game/ui/GameDonePanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/IngamePanel.h"
#include "kelvo/base/ui/UiManager.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Format.h"
#include "kiln/ui/Button.h"
#include "tests/support/GameRun.h"

namespace {

using gametest::LineOf;
using Kelvo::Base::UiManager;

class LevelFlowRun : public gametest::GameRun {
protected:
    /// Boots on the level template called `name` (the save file says its number).
    void StartOn(const std::string& name, int coins = -1) {
        const int number = LevelNumber(name);
        ASSERT_GT(number, 0) << "the level list holds " << name;
        if (coins >= 0)
            WriteSave(nlohmann::json{{"SaveData100", {{"level", number}}}, {"Coins100", {{"coins", coins}}}}
                          .dump());
        else
            WriteSavedLevel(number);
        Start(1, [this](kiln::World& w) { w.SetTrace(&trace); });
        ASSERT_TRUE(RunUntilLevelBuilt());
        ASSERT_EQ(CurrentLevel()->Name(), name);
        Frames(1);
        flow = CurrentLevel()->Owner().GetComponent<LevelFlow>();
        ASSERT_NE(flow, nullptr) << name << " carries its flow on the root";
    }

    /// Lands bricks on every quota's stack, as hand-overs do, until each is met.
    void DeliverEverything() {
        // No frame runs in here: the inner loop ends because a brick added without a hand-over
        // counts at once. A quota already met gets no bricks.
        for (DeliveryQuota* quota : CurrentLevel()->Owner().GetComponentsInChildren<DeliveryQuota>()) {
            Brick* fab = store->Template<Brick>("bricks/brick-2x3x2.json#brick");
            ASSERT_NE(fab, nullptr);
            while (!quota->IsMet()) {
                Brick& brick = kiln::Instantiate(*fab, &CurrentLevel()->GetTransform());
                quota->stack->AddItem(brick);
            }
        }
    }

    template <class Panel>
    Panel* Shown() {
        // Null covers three cases: no UI manager, another kind of panel in front, or a panel that
        // is not active in the hierarchy. That lets the tests poll this while they wait.
        UiManager* ui = UiManager::Instance();
        Panel* panel = ui ? ui->GetCurrentPanelAs<Panel>() : nullptr;
        return panel && panel->Owner().ActiveInHierarchy() ? panel : nullptr;
    }

    void TearDown() override {
        // The world holds a bare pointer to the recorder, which is a member of this fixture, so it
        // is detached before the base class tears down.
        if (world) world->SetTrace(nullptr);
        GameRun::TearDown();
    }

    /// The level flow's events in the trace, as "event field" words.
    std::vector<std::string> FlowEvents() const {
        std::vector<std::string> out;
        // One word pair per event, with level taking precedence over button and button over panel;
        // events with none of the three are left out.
        for (const auto& e : trace.events) {
            const std::string name = e["event"];
            if (e.contains("level"))
                out.push_back(name + " " + std::to_string(e["level"].get<int>()));
            else if (e.contains("button"))
                out.push_back(name + " " + e["button"].get<std::string>());
            else if (e.contains("panel"))
                out.push_back(name + " " + e["panel"].get<std::string>());
        }
        return out;
    }

    // Set by StartOn alone, and not updated when Next or Retry builds another level; it belongs to
    // the level that was booted.
    LevelFlow* flow = nullptr;
    tracetest::TraceRecorder trace;
};

TEST_F(LevelFlowRun, ADoneLevelShowsItsPanelAfterThePauseAndNextSavesAndBuildsTheNextLevel) {
    StartOn("Level 1", 5);
    EXPECT_EQ(CoinBank::Instance()->Coins(), 5) << "coins come from the save file";
    const int quota = CurrentLevel()->Owner().GetComponentInChildren<DeliveryQuota>()->quota;
    ASSERT_EQ(flow->CurrentState(), LevelFlow::State::Playing);
    DeliverEverything();
    Frames(1);
    EXPECT_EQ(flow->CurrentState(), LevelFlow::State::Done);
    const double doneAt = world->GetClock().Time();
    // It counts at once: a game closed on the done panel starts at the next level.
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);
    EXPECT_EQ(SavedLevel(), 2);

    // The pause: the in-game panel stays until it is over, then the done panel and the reward.
    while (!Shown<GameDonePanel>() && world->GetClock().Time() < doneAt + 5) Frames(1);
    GameDonePanel* panel = Shown<GameDonePanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(world->GetClock().Time() - doneAt, flow->donePause, 1.5 / 60);
    // Level 1's drop-off pays for each brick landed on it, the level its reward.
    const int coins =
        5 + quota * CurrentLevel()->Owner().GetComponentInChildren<CoinReward>()->coins + flow->coinReward;
    EXPECT_EQ(CoinBank::Instance()->Coins(), coins);
    EXPECT_GT(flow->coinReward, 0);
    EXPECT_EQ(panel->levelLabel->text, "Level 1 done");
    EXPECT_EQ(panel->timeLabel->text, "Time 0:00") << "the bricks landed at once";
    EXPECT_EQ(panel->nextLabel->text, "Next: " + Generator().levels[1]->Name());

    kiln::Ref<Level> first(CurrentLevel());
    panel->nextButton->Click();
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 2) << "Next does not count the level twice";
    EXPECT_EQ(SavedLevel(), 2);
    std::ifstream in(SaveFile());
    nlohmann::json saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["Coins100"]["coins"], coins) << "beside it, the coins";
    ASSERT_NE(CurrentLevel(), first.Get());
    EXPECT_EQ(CurrentLevel()->Name(), Generator().levels[1]->Name());
    EXPECT_NE(Shown<IngamePanel>(), nullptr);
    Frames(1);
    EXPECT_FALSE(first) << "the finished level is gone at the end of the frame";

    // The old level's listener went with it: the panel's button no longer completes levels.
    panel->nextButton->Click();
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);
    EXPECT_EQ(FlowEvents(),
              (std::vector<std::string>{"level_started 1", "level_done 1", "panel_shown GameDonePanel",
                                        "button_pressed Next", "level_restarted 2", "level_started 2"}));
    EXPECT_EQ(trace.Named("level_done").at(0)["template"], "Level 1");
}

TEST_F(LevelFlowRun, ALevelOutOfTimeShowsGameOverAndRetryBuildsTheSameLevelAgain) {
    StartOn("Level 3");
    ASSERT_GT(flow->timeLimit, 0) << "level 3 is played against the clock";
    const double start = world->GetClock().Time();
    while (!Shown<GameOverPanel>() && world->GetClock().Time() < start + flow->timeLimit + 1) Frames(1);
    GameOverPanel* panel = Shown<GameOverPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(flow->CurrentState(), LevelFlow::State::Failed);
    EXPECT_NEAR(flow->ElapsedTime(), flow->timeLimit, 1.5 / 60);
    ASSERT_NE(panel->reasonLabel.Get(), nullptr);
    EXPECT_EQ(panel->reasonLabel->text,
              "0 of 8 bricks delivered to West DropOff\n0 of 8 bricks delivered to East DropOff")
        << "what was missing";
    // Delivering now changes nothing: the level has ended.
    DeliverEverything();
    Frames(2);
    EXPECT_EQ(flow->CurrentState(), LevelFlow::State::Failed);
    EXPECT_EQ(Shown<GameDonePanel>(), nullptr);
    // Nor does the joystick behind the panel: the character stands still.
    Player* player = CurrentLevel()->Owner().GetComponentInChildren<Player>();
    auto* joystick = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
    ASSERT_TRUE(player && joystick);
    EXPECT_TRUE(player->Stopped());
    const kiln::Vec3 stoodAt = player->GetTransform().Position();
    joystick->SetValue(kiln::Vec3(1, 0, 0));
    Frames(60);
    joystick->SetValue(kiln::Vec3(0));
    EXPECT_LT(glm::distance(player->GetTransform().Position(), stoodAt), 0.01f);

    Level* failed = CurrentLevel();
    const int number = SaveGameManager::Instance()->Level();
    panel->retryButton->Click();
    EXPECT_EQ(SaveGameManager::Instance()->Level(), number) << "a failed level is not passed";
    ASSERT_NE(CurrentLevel(), failed);
    EXPECT_EQ(CurrentLevel()->Name(), "Level 3");
    Frames(2);
    LevelFlow* again = CurrentLevel()->Owner().GetComponent<LevelFlow>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CurrentState(), LevelFlow::State::Playing);
    EXPECT_LT(again->ElapsedTime(), 0.1) << "the clock starts over";
    EXPECT_GE(
        LineOf(log, "failed: the 90 s ran out at 0/8 bricks on 'West DropOff', 0/8 bricks on 'East DropOff'"),
        0);
    const int level = SaveGameManager::Instance()->Level();
    const std::string n = std::to_string(level);
    EXPECT_EQ(FlowEvents(), (std::vector<std::string>{"level_started " + n, "level_failed " + n,
                                                      "panel_shown GameOverPanel", "button_pressed Retry",
                                                      "level_restarted " + n, "level_started " + n}));
}

TEST_F(LevelFlowRun, AQuotaCountsLandingsAndBricksInFlightAreNotWantedTwice) {
    StartOn("Level 1");
    DeliveryQuota* quota = CurrentLevel()->Owner().GetComponentInChildren<DeliveryQuota>();
    ASSERT_NE(quota, nullptr);
    MachineInventory& stack = *quota->stack;
    Brick* fab = store->Template<Brick>("bricks/brick-2x3x2.json#brick");
    ASSERT_NE(fab, nullptr);
    auto brick = [&]() -> Brick& { return kiln::Instantiate(*fab, &CurrentLevel()->GetTransform()); };

    stack.AddItem(brick());
    stack.AddItem(brick());
    EXPECT_EQ(quota->Delivered(), 2);
    // Taking a brick away again does not undo its delivery; the next landing counts once.
    Brick* taken = nullptr;
    ASSERT_TRUE(stack.TryRemoveTopItem(taken));
    EXPECT_EQ(quota->Delivered(), 2);
    stack.AddItem(brick());
    EXPECT_EQ(quota->Delivered(), 3);

    // A brick on its way is not wanted again, and counts when it lands.
    Brick& flying = brick();
    stack.AddItem(flying,
                  PlayerInventory::HandOver(kiln::Ref<Brick>(&flying), kiln::Ref<Inventory<Brick>>(&stack)));
    EXPECT_EQ(quota->Remaining(), quota->quota - 4);
    EXPECT_EQ(quota->Delivered(), 3);
    Frames(120);
    EXPECT_EQ(quota->Delivered(), 4);
    EXPECT_EQ(quota->Remaining(), quota->quota - 4);
    EXPECT_EQ(quota->label->text, "4/" + std::to_string(quota->quota));
    EXPECT_EQ(flow->CurrentState(), LevelFlow::State::Playing);

    // The drop-off takes no more than its quota: landed and flying bricks make it up.
    EXPECT_TRUE(stack.Accepts(brick()));
    while (quota->Remaining() > 1) stack.AddItem(brick());
    Brick& last = brick();
    stack.AddItem(last,
                  PlayerInventory::HandOver(kiln::Ref<Brick>(&last), kiln::Ref<Inventory<Brick>>(&stack)));
    EXPECT_FALSE(stack.Accepts(brick())) << "the last one is on its way";
    Frames(120);
    EXPECT_EQ(quota->Delivered(), quota->quota);
    EXPECT_FALSE(stack.Accepts(brick()));
}

// The HUD's goal strip reads the level being played: its number, its goals added up by unit
// and the time left where there is a limit (none on level 1; level 3's two drop-offs add up).
TEST_F(LevelFlowRun, TheGoalStripShowsTheLevelItsGoalsAndTheTimeLeft) {
    struct Case {
        const char* level;
        int number;
        const char* progress;
        bool timed;
    };
    for (const Case& c : {Case{"Level 1", 1, "0/6 bricks", false}, Case{"Level 3", 3, "0/16 bricks", true},
                          Case{"Customer Yard", 5, "0/3 customers", false}}) {
        SCOPED_TRACE(c.level);
        StartOn(c.level);
        Frames(2);
        GoalStrip* strip = world->FindFirst<GoalStrip>();
        ASSERT_NE(strip, nullptr) << "the in-game panel carries the strip";
        ASSERT_TRUE(strip->levelText && strip->progressText && strip->timerText);
        EXPECT_EQ(strip->levelText->text, "Level " + std::to_string(c.number));
        EXPECT_EQ(strip->progressText->text, c.progress);
        if (!c.timed) {
            EXPECT_EQ(strip->timerText->text, "");
        } else {
            EXPECT_EQ(strip->timerText->text, GoalStrip::TimerLine(flow));
            const int limit = static_cast<int>(flow->timeLimit);
            Frames(60 * 31);  // 31 s later
            EXPECT_EQ(strip->timerText->text, fmt::format("{}:{:02}", (limit - 31) / 60, (limit - 31) % 60));
        }
        if (c.number == 3) {
            // A brick landed on one of the two drop-offs counts in the sum.
            DeliveryQuota* quota = CurrentLevel()->Owner().GetComponentInChildren<DeliveryQuota>();
            Brick* fab = store->Template<Brick>("bricks/brick-2x3x2.json#brick");
            ASSERT_TRUE(quota && fab);
            quota->stack->AddItem(kiln::Instantiate(*fab, &CurrentLevel()->GetTransform()));
            Frames(1);
            EXPECT_EQ(strip->progressText->text, "1/16 bricks");
        }
        End(false);
    }
}

// A full pad is drawn no higher than its cap, so it never hides the character behind it; the
// bricks above still count, and the sign says so.
TEST_F(LevelFlowRun, ADropOffsPileIsDrawnNoHigherThanItsCap) {
    StartOn("Level 1");
    DeliveryQuota* quota = CurrentLevel()->Owner().GetComponentInChildren<DeliveryQuota>();
    ASSERT_NE(quota, nullptr);
    MachineInventory& stack = *quota->stack;
    Brick* fab = store->Template<Brick>("bricks/brick-2x3x4.json#brick");  // 1.6 units tall
    ASSERT_NE(fab, nullptr);
    for (int i = 0; i < quota->quota; ++i)
        stack.AddItem(kiln::Instantiate(*fab, &CurrentLevel()->GetTransform()));
    Frames(1);
    int shown = 0;
    for (Brick* b : stack.Items()) {
        const float top = b->GetTransform().Position().y + 1.6f - stack.GetTransform().Position().y;
        EXPECT_EQ(b->meshRenderer->Enabled(), top <= quota->maxShownHeight + 0.01f)
            << "a brick whose top is at " << top;
        shown += b->meshRenderer->Enabled();
    }
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, quota->quota) << "the pile is cut";
    EXPECT_EQ(quota->Delivered(), quota->quota) << "hidden bricks count";
    EXPECT_EQ(quota->label->text, fmt::format("{}/{}", quota->quota, quota->quota));
}

TEST_F(LevelFlowRun, ASaveFromBeforeCoinsLoadsItsLevelWithNoCoins) {
    WriteSavedLevel(2);
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);
    EXPECT_EQ(CoinBank::Instance()->Coins(), 0);
    // A save without coins is an ordinary older save, not a damaged one, so it must load without a
    // warning.
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning, ""), 0);
}

TEST_F(LevelFlowRun, DamagedCoinsAreKeptAsideAndTheLevelStays) {
    WriteSave(R"({"SaveData100": {"level": 2}, "Coins100": {"coins": -4}})");
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);
    EXPECT_EQ(CoinBank::Instance()->Coins(), 0);
    EXPECT_TRUE(gametest::fs::exists(saveDir / "savegame.json.broken-1"));
}

TEST_F(LevelFlowRun, AChosenLevelNeitherReadsNorWritesTheSaveFile) {
    WriteSave(R"({"SaveData100": {"level": 3}, "Coins100": {"coins": 40}})");
    // The whole text is captured before the game starts, and the lambda closes the stream on
    // return.
    const std::string before = [&] {
        std::ifstream in(SaveFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Level 2 and no coins differ from the file's 3 and 40, so the checks below would show if
    // either value had been read.
    Start(1, [](kiln::World& w) { RunStart::Of(w).Choose(2); });
    ASSERT_TRUE(RunUntilLevelBuilt());
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);
    EXPECT_EQ(CoinBank::Instance()->Coins(), 0);
    Frames(1);
    DeliverEverything();
    // A fixed wait, about 3.3 s at 60 frames per second, which has to outlast the level's done
    // pause.
    Frames(200);
    GameDonePanel* panel = Shown<GameDonePanel>();
    ASSERT_NE(panel, nullptr);
    panel->nextButton->Click();
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 3);
    // Pausing and ending both come before the file is read again, so a write at either point would
    // show in the comparison.
    world->NotifyPause(true);
    End();
    std::ifstream in(SaveFile());
    // Compared as raw text, so even the same values written in another layout would fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

}  // namespace
