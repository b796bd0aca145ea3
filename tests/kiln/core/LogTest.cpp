// The log: levels, capture for tests, the stderr and file sinks.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kiln/core/Log.h"

namespace kiln {
namespace {

TEST(Log, CaptureRecordsLevelsAndTexts) {
    LogCapture capture;
    Log::Info("loaded {} objects", 3);
    Log::Warning("slow frame");
    Log::Error("Can't open '{}'", "x.json");
    // An ASSERT, because the checks below index into the lines.
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].text, "loaded 3 objects");
    EXPECT_EQ(capture.Lines()[2].level, LogLevel::Error);
    // Count needs both the level and a part of the text to match: the same text counts 0 as a
    // warning. Contains looks at the text alone.
    EXPECT_EQ(capture.Count(LogLevel::Error, "x.json"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "x.json"), 0);
    EXPECT_TRUE(capture.Contains("slow"));
    EXPECT_FALSE(capture.Contains("fast"));
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(LogLevelName(LogLevel::Warning), "warning");
}

TEST(Log, TheNewestCaptureRecordsUntilItEnds) {
    LogCapture outer;
    Log::Info("one");
    {
        LogCapture inner;
        Log::Info("two");
        // The inner capture takes "two" for itself. The outer one doesn't get it later either, so
        // its second line is "three".
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::Info("three");
    ASSERT_EQ(outer.Lines().size(), 2u);
    EXPECT_EQ(outer.Lines()[1].text, "three");
}

TEST(Log, LinesBelowTheMinimumLevelAreDropped) {
    LogCapture capture;
    Log::SetMinimumLevel(LogLevel::Warning);
    Log::Info("quiet");
    Log::Warning("loud");
    // The minimum level belongs to the Log as a whole and outlasts the capture. Left at Warning,
    // it would drop Info lines in tests that run later in the same process.
    Log::SetMinimumLevel(LogLevel::Info);
    Log::Info("heard again");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "loud");
}

TEST(Log, StderrCarriesTheLevelUnlessACaptureSilencesIt) {
    testing::internal::CaptureStderr();
    {
        LogCapture quiet;
        Log::Error("hidden");
    }
    {
        // The argument makes this capture pass its lines on to stderr; the default one above keeps
        // them away, so "hidden" doesn't appear.
        LogCapture echo(true);
        Log::Error("shown {}", 1);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[error] shown 1\n");
}

TEST(Log, FileSinkAppendsEveryLine) {
    // The process id keeps test runs at the same time from writing to one file.
    auto path =
        std::filesystem::temp_directory_path() / ("kiln_log_test_" + std::to_string(::getpid()) + ".log");
    // The sink appends, so a file left behind by an earlier run would add its lines to the text
    // compared below.
    std::filesystem::remove(path);
    {
        LogCapture capture;  // keeps stderr quiet
        ASSERT_TRUE(Log::OpenFile(path.string()));
        Log::Warning("to the file");
        Log::Info("and {}", "more");
        Log::CloseFile();
        Log::Info("not in the file");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[warning] to the file\n[info] and more\n");
    std::filesystem::remove(path);

    LogCapture capture;
    // The folder doesn't exist, so opening fails with a false result and one logged error that
    // names the path.
    EXPECT_FALSE(Log::OpenFile("/nonexistent-folder/kiln.log"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "/nonexistent-folder/kiln.log"), 1);
}

}  // namespace
}  // namespace kiln
