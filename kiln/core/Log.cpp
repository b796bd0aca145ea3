/*
 * Sends each line at or above the minimum level to the sinks that are on: the current capture,
 * stderr and a file opened for appending. Formatted lines end in Write too, and all of it shares
 * one LogState. Captures nest: each replaces the one before and puts it back when destroyed.
 */
#include "kiln/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace kiln {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::string filePath;
    LogCapture* capture = nullptr;
};

// The log is the process's one shared sink set, like stderr itself.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level < s.minimum) return;
    if (s.capture) s.capture->lines.push_back({level, std::string(text)});
    if (s.toStderr) {
        // A string_view need not end in a zero byte, so its length goes in as the precision.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        // Cleared so that an error left from before isn't blamed; if it is still 0 after a
        // failure, the message says only that writing failed.
        errno = 0;
        // Flushing each line makes a full disk show at this line, not at some later one.
        if (std::fprintf(s.file, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                         LogLevelName(level).data(), static_cast<int>(text.size()), text.data()) < 0 ||
            std::fflush(s.file) != 0) {
            // A log file that stops taking lines (a full disk, /dev/full) is said once and
            // dropped; the log goes on where else it went.
            int error = errno;
            std::fclose(s.file);
            // Cleared before the nested Write, which would otherwise use the closed file.
            s.file = nullptr;
            Write(LogLevel::Error,
                  fmt::format("Log file '{}' can't be written ({}); the log goes on without it", s.filePath,
                              error ? std::error_code(error, std::generic_category()).message()
                                    : std::string("writing failed")));
        }
    }
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    if (level < State().minimum) return;  // dropped lines are not formatted either
    Write(level, fmt::vformat(format, args));
}

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum = level;
}
void Log::SetStderr(bool on) {
    State().toStderr = on;
}

bool Log::OpenFile(const std::string& path) {
    // The old file is closed first, so a failed open leaves the log with no file.
    CloseFile();
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        Error("Can't open log file '{}' ({})", path,
              std::error_code(errno, std::generic_category()).message());
        return false;
    }
    State().file = file;
    State().filePath = path;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

// Captures must end in the reverse order of their making, since each restores the state it found;
// while an inner one lives, the outer gets no lines.
LogCapture::LogCapture(bool echoToStderr) {
    LogState& s = State();
    previous = s.capture;
    previousStderr = s.toStderr;
    s.capture = this;
    s.toStderr = echoToStderr;
}

LogCapture::~LogCapture() {
    LogState& s = State();
    s.capture = previous;
    s.toStderr = previousStderr;
}

// Counts lines, not matches: a line holding the fragment twice counts once.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const LogLine& line : lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace kiln
