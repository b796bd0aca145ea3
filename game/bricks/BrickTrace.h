#pragma once
/// How a brick appears in the game's event trace (docs/TRACE.md).

#include "kiln/content/JsonValuesFwd.h"

#include "game/bricks/Brick.h"
#include "game/trace/TraceEvent.h"

/// {"brick": id, "size": [x, y, z], "color": "#rrggbbaa"}: the brick's instance id, its size in
/// brick units and its logical colour.
nlohmann::ordered_json BrickTraceRecord(const Brick& brick);
/// Sets the same three fields on `event`.
void SetBrickFields(TraceEvent& event, const Brick& brick);
