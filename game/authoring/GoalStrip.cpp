/*
 * Turns the state of the level being played into the HUD's three lines of text. Each frame
 * LateUpdate looks the flow up afresh, has the static line builders format it and hands the
 * results to Show. The builders accept a null flow and return empty text for it, so the labels
 * clear when no level exists.
 */
#include "game/authoring/GoalStrip.h"

#include "game/authoring/LevelFlow.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/World.h"

#include <cmath>
#include <vector>

namespace {

// A missing label is skipped, and a text is assigned only when it differs, so an unchanged line
// costs no write.
void Show(kiln::Text* text, const std::string& line) {
    if (text && text->text != line) text->text = line;
}

}  // namespace

void GoalStrip::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("levelText", levelText);
    v.Field("progressText", progressText);
    v.Field("timerText", timerText);
    v.Field("warnBelow", warnBelow);
    v.Field("timerColor", timerColor);
    v.Field("warningColor", warningColor);
}

std::string GoalStrip::LevelLine(const LevelFlow* flow) {
    if (!flow || flow->PlayedLevel() <= 0) return {};
    return fmt::format("Level {}", flow->PlayedLevel());
}

std::string GoalStrip::ProgressLine(const LevelFlow* flow) {
    if (!flow) return {};
    // Tallies are merged by unit in first-seen order: 4/6 bricks, 2/3 customers and 3/6 bricks
    // give "7/12 bricks · 2/3 customers".
    std::vector<LevelCondition::Tally> units;
    for (const auto& c : flow->conditions) {
        const LevelCondition* condition = c.Get();
        if (!condition) continue;
        const LevelCondition::Tally t = condition->Count();
        bool added = false;
        for (auto& u : units)
            if (u.unit == t.unit) {
                u.done += t.done;
                u.total += t.total;
                added = true;
            }
        if (!added) units.push_back(t);
    }
    std::string line;
    for (const auto& u : units)
        line += fmt::format("{}{}/{} {}", line.empty() ? "" : " · ", u.done, u.total, u.unit);
    return line;
}

std::string GoalStrip::TimerLine(const LevelFlow* flow) {
    if (!flow || !(flow->timeLimit > 0)) return {};
    // Rounded up, so 86.2 s left reads "1:27" and "0:00" appears only once nothing is left.
    const int seconds = static_cast<int>(std::ceil(flow->TimeLeft()));
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void GoalStrip::LateUpdate() {
    const LevelFlow* flow = GetWorld().FindFirst<LevelFlow>();
    Show(levelText.Get(), LevelLine(flow));
    Show(progressText.Get(), ProgressLine(flow));
    if (kiln::Text* timer = timerText.Get()) {
        Show(timer, TimerLine(flow));
        timer->color = flow && flow->TimeLeft() < warnBelow ? warningColor : timerColor;
    }
}
