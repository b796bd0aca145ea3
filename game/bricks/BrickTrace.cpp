/*
 * Writes a brick's id, size and colour either as a standalone JSON record or straight onto a trace
 * event.
 */
#include "game/bricks/BrickTrace.h"

#include "kiln/content/JsonValues.h"

nlohmann::ordered_json BrickTraceRecord(const Brick& brick) {
    // The ordered kind keeps the fields in the order they are set below.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["brick"] = brick.InstanceId();
    record["size"] = TraceEvent::VectorValue(brick.BrickSize());
    record["color"] = TraceEvent::ColorText(brick.Color());
    return record;
}

void SetBrickFields(TraceEvent& event, const Brick& brick) {
    event.Set("brick", brick.InstanceId()).Set("size", brick.BrickSize()).Set("color", brick.Color());
}
