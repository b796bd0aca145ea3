#pragma once
/// `LevelFlow`: the level glue that ends a level. It sits on the level's root and is wired by
/// the level author:
/// - on its first frame the level counts as started (`SaveGameManager::OnLevelStarted`);
/// - once every listed condition is met, the level is done and counts at once
///   (`SaveGameManager::OnLevelDone`, saved), so a game closed on its done panel starts at the
///   next level; after `donePause` seconds it shows the `GameDonePanel` with the level's result
///   (number, time, coins earned, next level) and pays `coinReward` coins into the bank, flying
///   into the panel's counter; its Next button saves again and restarts the level mode, which
///   builds the next level;
/// - with a `timeLimit`, a level not done when the time is up has failed
///   (`SaveGameManager::OnLevelFailed`) and shows the `GameOverPanel` saying what was missing;
///   Retry restarts the level mode, which builds the same level again;
/// - once done or failed, the level's players stop (`Player::Stop`): nothing the player does
///   behind the panels moves the character or its bricks.
/// The panels live on the canvas across levels; the flow listens to their buttons only while
/// it shows them. Conditions are checked in the per-frame update. Each step is logged and
/// traced (level_started, level_done, level_failed, panel_shown, button_pressed,
/// level_restarted; see docs/TRACE.md).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/authoring/LevelCondition.h"
#include "game/ui/GameDonePanel.h"
#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/render/TextRenderer.h"

class LevelFlow : public kiln::Component {
    KILN_OBJECT(LevelFlow, kiln::Component)
public:
    enum class State { Playing, Done, Failed };

    std::vector<kiln::Ref<LevelCondition>> conditions;  ///< all must be met; at least one
    float donePause = 1.0f;  ///< seconds of game time between done and the panel
    float timeLimit = 0;  ///< seconds of game time to be done in; 0: no limit
    int coinReward = 0;  ///< coins paid when the level is done
    kiln::Ref<kiln::TextRenderer> timerLabel;  ///< optional sign showing the time left

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    State CurrentState() const { return state; }
    /// Seconds of game time since the level started (frozen once it is done or failed).
    double ElapsedTime() const;
    /// The level number this level was started as (0 before its first frame).
    int PlayedLevel() const { return playedLevel; }
    /// Seconds of game time left under `timeLimit` (0 when none is set, or it ran out).
    double TimeLeft() const { return timeLimit > 0 ? std::max(0.0, timeLimit - ElapsedTime()) : 0.0; }
    /// Whether the done or game-over panel is up and waiting for its button.
    bool WaitingForButton() const { return listening.Get() != nullptr; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool AllMet() const;
    void Fail();
    void StopPlayers();
    kiln::Routine ShowDoneAfterPause();
    void ListenTo(kiln::Event<>* click, void (LevelFlow::*handler)());
    void StopListening();
    void PanelShown(const char* panel);
    void ButtonPressed(const char* panel, const char* button);
    void NextClicked();
    void RetryClicked();
    void RestartLevelMode();
    void PayReward(GameDonePanel* panel);
    std::string NextLevelName() const;
    void ShowTimeLeft();

    State state = State::Playing;
    double startTime = 0;
    int playedLevel = 0;  ///< the level number this level was started as (done moves the saved one on)
    double endTime = 0;
    bool started = false;
    int shownSeconds = -1;
    std::int64_t earnedAtStart = 0;  ///< the bank's coins earned this run when the level began
    /// The panel whose button is listened to, and the click event with the handler used.
    kiln::Ref<kiln::Component> listening;
    void (LevelFlow::*listeningHandler)() = nullptr;
};

KILN_ENUM(LevelFlow::State, "Playing", "Done", "Failed")
