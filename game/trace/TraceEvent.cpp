/*
 * Collects one event as a JSON object and writes it as a single line. The constructor calls
 * `Begin` only when the world has a trace sink, the setters add fields, and the destructor calls
 * `Write`. Without a sink `fields` stays null, which is why each setter tests `sink` before it
 * touches `fields`.
 */
#include "game/trace/TraceEvent.h"

#include "kiln/core/Format.h"

#include <algorithm>
#include <cmath>
#include "kiln/content/JsonValues.h"

#include "kiln/physics/Describe.h"

namespace {

// Rounding keeps lines short and stable across float noise: game time to the microsecond,
// sizes and positions to 4 decimals.
double Rounded(double value, double scale) {
    // With a scale of 1e4, 1.23456 becomes 12345.6, then 12346, then 1.2346.
    return std::round(value * scale) / scale;
}

}  // namespace

void TraceEvent::Begin(kiln::World& world, std::string_view event) {
    const kiln::Clock& clock = world.GetClock();
    // An ordered object keeps keys in the order they were first set, so these three lead the line;
    // setting a key again replaces its value in place.
    fields = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::object());
    (*fields)["frame"] = clock.FrameCount();
    (*fields)["time"] = Rounded(clock.FrameTime(), 1e6);
    (*fields)["event"] = std::string(event);
}

void TraceEvent::Write() {
    // Lines must stay one per event whatever a name holds: replace invalid UTF-8.
    sink->WriteLine(fields->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

TraceEvent& TraceEvent::Set(std::string_view key, std::int64_t value) {
    if (sink) (*fields)[std::string(key)] = value;
    return *this;
}

TraceEvent& TraceEvent::Set(std::string_view key, std::uint64_t value) {
    if (sink) (*fields)[std::string(key)] = value;
    return *this;
}

TraceEvent& TraceEvent::Set(std::string_view key, double value) {
    // Stored as given: unlike vector parts, a plain number is not rounded here.
    if (sink) (*fields)[std::string(key)] = value;
    return *this;
}

TraceEvent& TraceEvent::Set(std::string_view key, std::string_view value) {
    if (sink) (*fields)[std::string(key)] = std::string(value);
    return *this;
}

TraceEvent& TraceEvent::Set(std::string_view key, kiln::Vec3 value) {
    if (sink) (*fields)[std::string(key)] = VectorValue(value);
    return *this;
}

TraceEvent& TraceEvent::Set(std::string_view key, kiln::Color value) {
    if (sink) (*fields)[std::string(key)] = ColorText(value);
    return *this;
}

TraceEvent& TraceEvent::SetPath(std::string_view key, const kiln::SceneObject& object) {
    if (sink) (*fields)[std::string(key)] = PathOf(object);
    return *this;
}

TraceEvent& TraceEvent::Set(std::string_view key, const nlohmann::ordered_json& value) {
    if (sink) (*fields)[std::string(key)] = value;
    return *this;
}

nlohmann::ordered_json TraceEvent::VectorValue(kiln::Vec3 value) {
    return nlohmann::ordered_json::array(
        {Rounded(value.x, 1e4), Rounded(value.y, 1e4), Rounded(value.z, 1e4)});
}

std::string TraceEvent::ColorText(kiln::Color value) {
    auto byte = [](float c) {
        // The finite test has to come first, because `clamp` would pass NaN on to `lround`, which
        // has no defined result for it. Infinity therefore gives 0 rather than 1.
        const float clamped = std::isfinite(c) ? std::clamp(c, 0.0f, 1.0f) : 0.0f;
        // A channel of 0.5 gives 127.5, which rounds away from zero to 128 and prints as 80.
        return static_cast<unsigned>(std::lround(clamped * 255.0f));
    };
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(value.r), byte(value.g), byte(value.b),
                       byte(value.a));
}

std::string TraceEvent::PathOf(const kiln::SceneObject& object) {
    return kiln::ObjectPath(object);
}
