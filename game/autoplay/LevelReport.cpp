/*
 * Formats a report as one line of text, with seconds to one decimal and the upgrades part only
 * when there is any.
 */
#include "game/autoplay/LevelReport.h"

#include "kiln/core/Format.h"

std::string LevelReport::Line() const {
    std::string line = fmt::format(
        "level {}, template {} '{}', {:.1f} s, {} bricks delivered, {} coins, {}; earned {}, spent {}", level,
        templateIndex, templateName, seconds, bricksDelivered, coins, result, coinsEarned, coinsSpent);
    if (!upgrades.empty()) line += "; upgrades " + upgrades;
    return line;
}
