#pragma once

#include <string>

#include "game/ui/CurrencyCounter.h"
#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Text.h"

/// What the done panel tells of a finished level.
struct LevelResult {
    int level = 0;  ///< the level number, counted from 1
    double seconds = 0;  ///< how long it took
    int coinsEarned = 0;  ///< every coin the level paid, its reward among them
    std::string nextName;  ///< the next level's name; empty when unknown
};

/// The panel of a completed level; its next button's click is offered to authored glue.
/// `ShowResult` fills its labels (any may be left out): the level number, the time, the coins
/// earned counting up from 0 over `countUpTime` seconds, and the next level's name. `counter`
/// is the coin counter the level's reward flies into.
class GameDonePanel : public Kelvo::Base::BasePanel {
    KILN_OBJECT(GameDonePanel, Kelvo::Base::BasePanel)
public:
    kiln::Ref<kiln::Button> nextButton;  ///< set by the author
    kiln::Ref<kiln::Text> levelLabel, timeLabel, coinsLabel, nextLabel;
    kiln::Ref<CurrencyCounter> counter;
    kiln::Ref<kiln::Button> upgradesButton;  ///< opens the upgrades panel (optional)
    float countUpTime = 1.2f;

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    /// The click event of `nextButton`; nullptr when the panel has no button.
    kiln::Event<>* OnNextClicked() const { return nextButton ? &nextButton->onClick : nullptr; }

    void ShowResult(const LevelResult& result);
    /// The earned coins the label shows now.
    int ShownEarned() const { return shownEarned; }

protected:
    void Update() override;

private:
    void ShowEarned(int coins);

    int earned = 0;
    int shownEarned = 0;
    double countStart = 0;
};
