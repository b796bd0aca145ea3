/*
 * Formats one level's result as a single line of text, seconds rounded to one decimal.
 */
#include "game/authoring/autoplay/LevelReport.h"

#include "kiln/core/Format.h"

std::string LevelReport::Line() const {
    return fmt::format("level {}, template {} '{}', {:.1f} s, {} bricks delivered, {} coins, {}", level,
                       templateIndex, templateName, seconds, bricksDelivered, coins, result);
}
