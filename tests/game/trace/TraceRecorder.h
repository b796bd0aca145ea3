#pragma once
/// A trace sink for tests: keeps every event line, parsed, and can pick them by event name.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/TraceSink.h"

namespace tracetest {

class TraceRecorder : public kiln::TraceSink {
public:
    void WriteLine(std::string_view line) override {
        raw.emplace_back(line);
        EXPECT_EQ(line.find('\n'), std::string_view::npos) << "one line per event";
        events.push_back(nlohmann::ordered_json::parse(line));
    }

    /// The events called `name`, in the order written.
    std::vector<nlohmann::ordered_json> Named(std::string_view name) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : events)
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    /// The events about brick `id` (their "brick" field), in the order written.
    std::vector<std::string> StoryOf(std::uint64_t id) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.contains("brick") && e["brick"] == id) out.push_back(e["event"].get<std::string>());
        return out;
    }

    std::vector<std::string> raw;
    std::vector<nlohmann::ordered_json> events;
};

}  // namespace tracetest
