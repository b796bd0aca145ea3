/*
 * Runs one level from its first frame to its end as a small state machine: Playing turns into Done
 * or Failed once and never goes back. Start takes the snapshots that later results are measured
 * against, and Update tests the conditions and then the clock. Either ending freezes the time,
 * reports to the save manager, stops the players and puts up a panel, after a pause when the level
 * is done. The panel's button then leads through NextClicked or RetryClicked to RestartLevelMode.
 * Listening to a panel is state that must be undone before this component goes away.
 */
#include "game/authoring/LevelFlow.h"

#include "kiln/core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/authoring/CoinBank.h"
#include "game/authoring/Upgrades.h"
#include "game/player/Player.h"
#include "game/spine/LevelMode.h"
#include "game/spine/SaveGameManager.h"
#include "game/trace/TraceEvent.h"
#include "game/ui/GameDonePanel.h"
#include "game/ui/GameOverPanel.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace {

// Reads the saved number, which moves on when the level is done; playedLevel keeps the number this
// level began with. 0 without a save manager.
int LevelNumber() {
    SaveGameManager* save = SaveGameManager::Instance();
    return save ? save->Level() : 0;
}

// Finds the button event again from the stored panel, so no raw event pointer has to be kept. A
// null panel fails both casts and gives nullptr.
kiln::Event<>* ClickOf(kiln::Component* panel) {
    if (auto* done = dynamic_cast<GameDonePanel*>(panel)) return done->OnNextClicked();
    if (auto* over = dynamic_cast<GameOverPanel*>(panel)) return over->OnRetryClicked();
    return nullptr;
}

}  // namespace

void LevelFlow::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("conditions", conditions);
    v.Field("donePause", donePause);
    v.Field("timeLimit", timeLimit);
    v.Field("coinReward", coinReward);
    v.Field("timerLabel", timerLabel);
}

std::string LevelFlow::FieldProblem() const {
    // Written as !(x >= 0) so that NaN is refused too; the isfinite test then catches infinity.
    if (!(donePause >= 0) || !std::isfinite(donePause))
        return fmt::format("field 'donePause' is {}: a pause is 0 seconds or more", donePause);
    if (!(timeLimit >= 0) || !std::isfinite(timeLimit))
        return fmt::format("field 'timeLimit' is {}: a limit is 0 (none) or more seconds", timeLimit);
    if (coinReward < 0)
        return fmt::format("field 'coinReward' is {}: a reward is 0 coins or more", coinReward);
    return {};
}

void LevelFlow::Start() {
    started = true;
    startTime = GetWorld().GetClock().Time();
    playedLevel = LevelNumber();
    // The baseline for the done panel, which shows the bank's earnings since this point and not
    // those of the whole run.
    if (const CoinBank* bank = GetWorld().FindFirst<CoinBank>()) earnedAtStart = bank->EarnedThisRun();
    if (Upgrades* upgrades = GetWorld().FindFirst<Upgrades>()) upgrades->ApplyTo(Owner());
    if (SaveGameManager* save = SaveGameManager::Instance()) save->OnLevelStarted();
    std::string goals;
    for (const auto& c : conditions)
        if (const LevelCondition* condition = c.Get())
            goals += (goals.empty() ? "" : ", ") + condition->Progress();
    // The goals text is also empty when conditions are listed but none of the references resolves;
    // AllMet is false in that case as well.
    if (conditions.empty() || goals.empty())
        kiln::Log::Warning("LevelFlow on '{}': no conditions are listed, so the level can never be done",
                           Name());
    kiln::Log::Info("LevelFlow: level {} '{}' started: {}{}", LevelNumber(), Name(),
                    goals.empty() ? "no goal" : goals,
                    timeLimit > 0 ? fmt::format(", within {:.0f} s", timeLimit) : "");
    if (TraceEvent e{GetWorld(), "level_started"}) {
        e.Set("level", LevelNumber()).Set("template", std::string_view(Name()));
        if (timeLimit > 0) e.Set("time_limit", static_cast<double>(timeLimit));
    }
    ShowTimeLeft();
}

double LevelFlow::ElapsedTime() const {
    if (!started) return 0;
    // After the end this reads endTime, so whoever changes the state must set endTime before
    // anything asks for the elapsed time.
    return (state == State::Playing ? GetWorld().GetClock().Time() : endTime) - startTime;
}

// Unresolved references are skipped, but at least one live condition is needed: an empty list must
// not count as a level completed on its first frame.
bool LevelFlow::AllMet() const {
    bool any = false;
    for (const auto& c : conditions) {
        const LevelCondition* condition = c.Get();
        if (!condition) continue;
        if (!condition->IsMet()) return false;
        any = true;
    }
    return any;
}

void LevelFlow::Update() {
    if (state != State::Playing) return;
    // Tested before the time limit, so goals met on the very frame the time runs out still win the
    // level.
    if (AllMet()) {
        state = State::Done;
        endTime = GetWorld().GetClock().Time();
        kiln::Log::Info("LevelFlow: level {} '{}' done after {:.1f} s", LevelNumber(), Name(), ElapsedTime());
        if (TraceEvent e{GetWorld(), "level_done"})
            e.Set("level", LevelNumber())
                .Set("template", std::string_view(Name()))
                .Set("seconds", ElapsedTime());
        // The level counts at once: closing the game on the done panel starts the next one.
        if (SaveGameManager* save = SaveGameManager::Instance()) {
            // This moves the saved number on, so the log and trace above, which read
            // LevelNumber(), have to come first to name the level just played.
            save->OnLevelDone();
            save->SaveAndSync();
        }
        StopPlayers();
        // The routine carries on over later frames, while Update returns early because the state
        // is no longer Playing.
        StartRoutine(ShowDoneAfterPause());
        return;
    }
    if (timeLimit > 0 && ElapsedTime() >= timeLimit) {
        Fail();
        return;
    }
    ShowTimeLeft();
}

void LevelFlow::ShowTimeLeft() {
    kiln::TextRenderer* sign = timerLabel.Get();
    if (!sign || timeLimit <= 0) return;
    // Rounded up and held at 0: with a limit of 60 s, 59.2 s elapsed shows "0:01" and 60.02 s
    // shows "0:00".
    const int left = std::max(0, static_cast<int>(std::ceil(timeLimit - ElapsedTime())));
    // The sign is rewritten only when the whole second changes. shownSeconds starts at -1, which
    // no clamped value equals, so the first call does write.
    if (left == shownSeconds) return;
    shownSeconds = left;
    sign->text = fmt::format("{}:{:02}", left / 60, left % 60);
}

void LevelFlow::Fail() {
    state = State::Failed;
    endTime = GetWorld().GetClock().Time();
    // Update returns before its own refresh on this frame, so the sign is brought to "0:00" here,
    // after endTime is set.
    ShowTimeLeft();
    std::string missing, shortfall;
    // Gathers the unmet conditions twice: progress joined by commas for the log, and shortfall one
    // per line for the player.
    for (const auto& c : conditions)
        if (const LevelCondition* condition = c.Get(); condition && !condition->IsMet()) {
            missing += (missing.empty() ? "" : ", ") + condition->Progress();
            shortfall += (shortfall.empty() ? "" : "\n") + condition->Shortfall();
        }
    kiln::Log::Info("LevelFlow: level {} '{}' failed: the {:.0f} s ran out at {}", LevelNumber(), Name(),
                    timeLimit, missing);
    if (TraceEvent e{GetWorld(), "level_failed"})
        e.Set("level", LevelNumber()).Set("template", std::string_view(Name())).Set("seconds", ElapsedTime());
    if (SaveGameManager* save = SaveGameManager::Instance()) save->OnLevelFailed();
    StopPlayers();
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    if (GameOverPanel* panel = ui ? ui->ShowPanel<GameOverPanel>() : nullptr) {
        panel->ShowReason(shortfall);
        PanelShown("GameOverPanel");
        ListenTo(panel->OnRetryClicked(), &LevelFlow::RetryClicked);
        // Kept with the handler that ListenTo stored; StopListening needs both to take the
        // listener off again.
        listening = kiln::Ref<kiln::Component>(panel);
    }
}

kiln::Routine LevelFlow::ShowDoneAfterPause() {
    // The level is already saved as done by now; the pause delays just the panel and the reward.
    co_await kiln::WaitSeconds(donePause);
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    GameDonePanel* panel = ui ? ui->ShowPanel<GameDonePanel>() : nullptr;
    // Paid before the earnings are read below, so the difference is taken from a bank that has the
    // reward. It also runs with a null panel: the coins don't depend on the UI.
    PayReward(panel);
    if (panel) {
        CoinBank* bank = GetWorld().FindFirst<CoinBank>();
        // With 40 earned at the start and 115 now, the panel shows 75. Without a bank it falls
        // back to the reward figure.
        const std::int64_t earned = bank ? bank->EarnedThisRun() - earnedAtStart : coinReward;
        panel->ShowResult({playedLevel, ElapsedTime(), static_cast<int>(earned), NextLevelName()});
        PanelShown("GameDonePanel");
        ListenTo(panel->OnNextClicked(), &LevelFlow::NextClicked);
        listening = kiln::Ref<kiln::Component>(panel);
    }
}

void LevelFlow::StopPlayers() {
    for (Player* player : Owner().GetComponentsInChildren<Player>()) player->Stop();
}

// The reward flies from the panel's coin line into its counter, which shows the bank (the
// bank's new total is the counter's end total); the bank saves it at once.
void LevelFlow::PayReward(GameDonePanel* panel) {
    if (coinReward <= 0) return;
    CoinBank* bank = GetWorld().FindFirst<CoinBank>();
    if (!bank) {
        kiln::Log::Warning("LevelFlow on '{}': no coin bank; the reward of {} coins is not paid", Name(),
                           coinReward);
        return;
    }
    CurrencyCounter* counter = panel ? panel->counter.Get() : nullptr;
    // The flight is just for show: with no counter, or an inactive one, it is skipped and the bank
    // is still paid below.
    if (counter && counter->Owner().ActiveInHierarchy()) {
        const kiln::Text* line = panel->coinsLabel.Get();
        const kiln::Vec3 from = (line ? line->GetTransform() : panel->GetTransform()).Position();
        // Worked out before Add, so the reward is counted once: 200 banked and 50 paid end at 250.
        // The sum is 64-bit and then capped, because the counter takes an int.
        const std::int64_t total = std::int64_t(bank->Coins()) + coinReward;
        counter->RewardCoins(
            from, coinReward,
            static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max())));
    }
    bank->Add(coinReward);
}

std::string LevelFlow::NextLevelName() const {
    const LevelMode* mode = Owner().GetComponentInParent<LevelMode>();
    const LevelGenerator* generator = mode ? mode->levelGenerator.Get() : nullptr;
    if (!generator) return {};
    // Counts from playedLevel, since the saved number has already moved on by the time the panel
    // shows. An index outside the list, or an empty slot, gives an empty name.
    const int index = generator->LevelIndex(playedLevel + 1);
    if (index < 0 || index >= static_cast<int>(generator->levels.size())) return {};
    const Level* next = generator->levels[static_cast<std::size_t>(index)].Get();
    return next ? std::string(next->Name()) : std::string();
}

// Remembers the handler so that the same binding can be removed later. Without a button nothing is
// bound and listeningHandler stays null.
void LevelFlow::ListenTo(kiln::Event<>* click, void (LevelFlow::*handler)()) {
    if (!click) {
        kiln::Log::Error("LevelFlow on '{}': the panel has no button to go on with", Name());
        return;
    }
    click->AddListener(kiln::Event<>::Listener::Bind(this, handler));
    listeningHandler = handler;
}

void LevelFlow::StopListening() {
    // Removal needs the same object and handler that were bound. If the panel is gone or nothing
    // was bound, just the fields are cleared, so calling this twice does no harm.
    if (kiln::Event<>* click = ClickOf(listening.Get()); click && listeningHandler)
        click->RemoveListener(kiln::Event<>::Listener::Bind(this, listeningHandler));
    listening = nullptr;
    listeningHandler = nullptr;
}

void LevelFlow::OnDestroy() {
    // The panels outlive the level, so a binding left behind would call into a destroyed flow.
    StopListening();
}

void LevelFlow::PanelShown(const char* panel) {
    kiln::Log::Info("LevelFlow: {} shown", panel);
    if (TraceEvent e{GetWorld(), "panel_shown"}) e.Set("panel", panel);
}

void LevelFlow::ButtonPressed(const char* panel, const char* button) {
    kiln::Log::Info("LevelFlow: {} pressed on level {} '{}'", button, playedLevel, Name());
    if (TraceEvent e{GetWorld(), "button_pressed"}) e.Set("panel", panel).Set("button", button);
}

void LevelFlow::NextClicked() {
    // Unhooked first, so a second click can't restart the level mode again.
    StopListening();
    ButtonPressed("GameDonePanel", "Next");
    // The level number moved on when the level was done; this saves what came since (coins).
    if (SaveGameManager* save = SaveGameManager::Instance()) save->SaveAndSync();
    RestartLevelMode();
}

void LevelFlow::RetryClicked() {
    StopListening();
    ButtonPressed("GameOverPanel", "Retry");
    RestartLevelMode();
}

// Shared by both buttons; the saved number decides what is built: the next level after Next, the
// same one after Retry.
void LevelFlow::RestartLevelMode() {
    LevelMode* mode = Owner().GetComponentInParent<LevelMode>();
    if (!mode) {
        kiln::Log::Error("LevelFlow on '{}': the level is not under a LevelMode, so it can't be restarted",
                         Name());
        return;
    }
    kiln::Log::Info("LevelFlow: level mode restarts at level {}", LevelNumber());
    if (TraceEvent e{GetWorld(), "level_restarted"})
        e.Set("level", LevelNumber()).Set("from", std::string_view(Name()));
    mode->Restart();
}
