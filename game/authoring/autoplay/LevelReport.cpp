#include "game/authoring/autoplay/LevelReport.h"

#include <fmt/format.h>

std::string LevelReport::Line() const {
    return fmt::format("level {}, template {} '{}', {:.1f} s, {} bricks delivered, {} coins, {}", level,
                       templateIndex, templateName, seconds, bricksDelivered, coins, result);
}
