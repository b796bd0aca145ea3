// The event trace's line format: the leading fields, the value forms, and nothing at all while
// tracing is off.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TraceRecorder.h"
#include "game/trace/TraceEvent.h"
#include "game/trace/TraceFile.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

namespace {

/// Emits an event from each physics step.
class Stepper : public kiln::Component {
    KILN_OBJECT(Stepper, kiln::Component)
protected:
    void FixedUpdate() override { TraceEvent{GetWorld(), "step"}; }
};

TEST(TraceEvent, LineStartsWithFrameTimeAndEventThenTheFieldsInTheOrderSet) {
    kiln::World world;
    tracetest::TraceRecorder trace;
    world.SetTrace(&trace);
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0f / 60.0f);
    kiln::SceneObject& stack = world.CreateObject("Level");
    kiln::SceneObject& child = world.CreateObject("Out");
    child.GetTransform().SetParent(&stack.GetTransform());
    {
        TraceEvent e{world, "sample"};
        ASSERT_TRUE(e);
        e.Set("zeta", 1).Set("alpha", std::uint64_t{18446744073709551615u}).SetPath("stack", child);
        e.Set("size", kiln::Vec3(2, 0.3f * 3, 1.0f / 3)).Set("color", kiln::Color{1, 0.5f, 0, 1});
        e.Set("name", "brick \"one\"").Set("zeta", 2);
    }
    ASSERT_EQ(trace.raw.size(), 1u);
    EXPECT_EQ(trace.raw[0],
              R"({"frame":3,"time":0.05,"event":"sample","zeta":2,"alpha":18446744073709551615,)"
              R"("stack":"Level/Out","size":[2.0,0.9,0.3333],"color":"#ff8000ff","name":"brick \"one\""})");
}

TEST(TraceEvent, ColourChannelsAreClampedAndNonFiniteOnesReadZero) {
    EXPECT_EQ(TraceEvent::ColorText({2, -1, 0.2f, std::nanf("")}), "#ff003300");
}

TEST(TraceEvent, TimeIsTheFramesGameTimeAlsoInsideAPhysicsStep) {
    // A frame of 1/30 s runs one physics step at 0.02 s; the trace reads the frame's time.
    kiln::World world;
    tracetest::TraceRecorder trace;
    world.SetTrace(&trace);
    world.CreateObject("s").AddComponent<Stepper>();
    world.RunFrame(1.0f / 30.0f);
    ASSERT_EQ(trace.events.size(), 1u);
    EXPECT_DOUBLE_EQ(trace.events[0]["time"].get<double>(), 0.033333);
}

TEST(TraceEvent, OffWritesNothingAndBuildsNothing) {
    kiln::World world;
    TraceEvent e{world, "ignored"};
    EXPECT_FALSE(e);
    e.Set("a", 1).Set("b", kiln::Vec3(1));  // setters are safe and do nothing while off
}

TEST(TraceFile, WritesOneLinePerEventAndRefusesAFolderItCannotWrite) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brickworks-trace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        TraceFile file;
        ASSERT_TRUE(file.Open(dir / "t.jsonl"));
        file.WriteLine(R"({"event":"a"})");
        file.WriteLine(R"({"event":"b"})");
        // Flushed at once: readable while the file is still open.
        std::ifstream in(dir / "t.jsonl");
        std::string a, b;
        std::getline(in, a);
        std::getline(in, b);
        EXPECT_EQ(a, R"({"event":"a"})");
        EXPECT_EQ(b, R"({"event":"b"})");
    }
    kiln::LogCapture log;
    TraceFile bad;
    EXPECT_FALSE(bad.Open(dir / "missing-folder" / "t.jsonl"));
    EXPECT_TRUE(log.Contains("missing-folder/t.jsonl' can't be written"));
    std::filesystem::remove_all(dir);
}

}  // namespace
