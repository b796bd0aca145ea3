/*
 * Fills the labels of a finished level and animates the earned coins. ShowResult stores the amount
 * and the start time, then Update derives the figure from the clock until the full amount is
 * shown.
 */
#include "game/ui/GameDonePanel.h"

#include <algorithm>
#include <cmath>

#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/World.h"

void GameDonePanel::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("nextButton", nextButton);
    v.Field("levelLabel", levelLabel);
    v.Field("timeLabel", timeLabel);
    v.Field("coinsLabel", coinsLabel);
    v.Field("nextLabel", nextLabel);
    v.Field("counter", counter);
    v.Field("upgradesButton", upgradesButton);
    v.Field("countUpTime", countUpTime);
}

std::string GameDonePanel::FieldProblem() const {
    // The negated comparison also catches NaN, which fails every comparison; isfinite catches
    // infinity.
    if (!(countUpTime >= 0) || !std::isfinite(countUpTime))
        return fmt::format("field 'countUpTime' is {}: a count takes 0 seconds or more", countUpTime);
    return {};
}

void GameDonePanel::ShowResult(const LevelResult& result) {
    if (kiln::Text* t = levelLabel.Get()) t->text = fmt::format("Level {} done", result.level);
    if (kiln::Text* t = timeLabel.Get()) {
        // Rounded to whole seconds before splitting: 125.6 becomes 126 and shows as 2:06.
        const int s = std::max(0, static_cast<int>(std::lround(result.seconds)));
        t->text = fmt::format("Time {}:{:02}", s / 60, s % 60);
    }
    if (kiln::Text* t = nextLabel.Get())
        t->text = result.nextName.empty() ? std::string() : fmt::format("Next: {}", result.nextName);
    earned = std::max(0, result.coinsEarned);
    countStart = GetWorld().GetClock().Time();
    ShowEarned(countUpTime > 0 ? 0 : earned);
}

void GameDonePanel::Update() {
    if (shownEarned >= earned) return;
    const double t = countUpTime > 0 ? (GetWorld().GetClock().Time() - countStart) / countUpTime : 1;
    // Fractions are cut off: 50 coins over 1.2 seconds show 12 after 0.3 seconds. The exact amount
    // is set once t reaches 1.
    ShowEarned(t >= 1 ? earned : static_cast<int>(earned * std::clamp(t, 0.0, 1.0)));
}

void GameDonePanel::ShowEarned(int coins) {
    shownEarned = coins;
    if (kiln::Text* t = coinsLabel.Get()) t->text = fmt::format("+{} coins", coins);
}
