#pragma once

#include <string>

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Text.h"

class LevelFlow;

/// `GoalStrip`: the HUD's strip of what the level asks, read each frame from the level being
/// played (its `LevelFlow`): `levelText` says "Level 3", `progressText` how far its goals are
/// ("7/12 bricks", "2/3 customers"; the tallies of one unit added up, units in the order the
/// level lists them, joined by " · "), and `timerText` the time left ("1:27") on a level that
/// has a time limit, in `warningColor` for the last `warnBelow` seconds; it is empty on a level
/// without one. With no level being played all three are empty.
class GoalStrip : public kiln::Component {
    KILN_OBJECT(GoalStrip, kiln::Component)
public:
    kiln::Ref<kiln::Text> levelText;
    kiln::Ref<kiln::Text> progressText;
    kiln::Ref<kiln::Text> timerText;
    float warnBelow = 10;  ///< seconds left
    kiln::Color timerColor{1, 0.95f, 0.7f, 1};
    kiln::Color warningColor{1, 0.35f, 0.3f, 1};

    void Reflect(kiln::FieldVisitor& v) override;

    /// The three lines for `flow` (or for no level), as the strip shows them.
    static std::string LevelLine(const LevelFlow* flow);
    static std::string ProgressLine(const LevelFlow* flow);
    static std::string TimerLine(const LevelFlow* flow);

protected:
    void LateUpdate() override;
};
