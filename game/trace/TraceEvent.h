#pragma once
/// The game's event trace: one JSON line per game event (a brick made, picked up, handed
/// over, landed, ...) with the frame number and the frame's game time, written to the World's
/// trace sink (`brickworks --trace FILE`). The line format is in docs/TRACE.md and stays
/// stable: events and fields are only ever added.
///
/// Emitting from any game code:
///
///     if (TraceEvent e{GetWorld(), "picked_up"}) e.Set("brick", brick.InstanceId()).SetPath("from", stack);
///
/// While tracing is off the constructor reads one pointer and the `if` fails: nothing else is
/// built. The line is written when the event goes out of scope, fields in the order they were
/// set after "frame", "time" and "event".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include "kiln/content/JsonValuesFwd.h"

#include "kiln/core/Math.h"
#include "kiln/core/World.h"

namespace kiln {
class SceneObject;
}

class TraceEvent {
public:
    TraceEvent(kiln::World& world, std::string_view event) : sink(world.Trace()) {
        if (sink) Begin(world, event);
    }
    ~TraceEvent() {
        if (sink) Write();
    }
    TraceEvent(const TraceEvent&) = delete;
    TraceEvent& operator=(const TraceEvent&) = delete;

    /// Tracing is on: fields set now are written.
    explicit operator bool() const { return sink != nullptr; }

    // Each setter does nothing while tracing is off; a key set twice keeps the last value.
    TraceEvent& Set(std::string_view key, std::int64_t value);
    TraceEvent& Set(std::string_view key, std::uint64_t value);
    TraceEvent& Set(std::string_view key, int value) { return Set(key, static_cast<std::int64_t>(value)); }
    TraceEvent& Set(std::string_view key, double value);
    TraceEvent& Set(std::string_view key, std::string_view value);
    TraceEvent& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    /// Three numbers, each rounded to 4 decimals (a brick size of 0.90000004 reads 0.9).
    TraceEvent& Set(std::string_view key, kiln::Vec3 value);
    /// "#rrggbbaa" (`ColorText`).
    TraceEvent& Set(std::string_view key, kiln::Color value);
    /// The object's path from its root, names joined by "/" (`PathOf`).
    TraceEvent& SetPath(std::string_view key, const kiln::SceneObject& object);
    /// Any JSON value (records and lists of records).
    TraceEvent& Set(std::string_view key, const nlohmann::ordered_json& value);

    // The value forms, for building records of a list.
    static nlohmann::ordered_json VectorValue(kiln::Vec3 value);
    /// Each channel clamped to 0..1 and given as two hex digits of round(channel × 255).
    static std::string ColorText(kiln::Color value);
    static std::string PathOf(const kiln::SceneObject& object);

private:
    void Begin(kiln::World& world, std::string_view event);
    void Write();

    kiln::TraceSink* sink;
    std::shared_ptr<nlohmann::ordered_json> fields;  ///< made only while tracing is on
};
