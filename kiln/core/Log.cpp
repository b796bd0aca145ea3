/*
 * Sends log lines at or above a minimum level to up to three sinks: the active capture, stderr and
 * an open file. The sinks live in one shared state that is built on first use. A LogCapture makes
 * itself the active capture for its lifetime and puts back what it found when it is destroyed.
 */
#include "kiln/core/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace kiln {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::unique_ptr<std::ofstream> file;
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
    // Only the innermost capture receives the line; an outer one gets nothing until the inner one
    // is gone.
    if (s.capture) s.capture->lines.push_back({level, std::string(text)});
    if (s.toStderr) {
        // A string_view need not end in a null character, so the lengths are passed explicitly.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        *s.file << '[' << LogLevelName(level) << "] " << text << '\n';
        // Flushing after each line keeps it in the file even if the process crashes right
        // afterwards.
        s.file->flush();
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
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) {
        Error("Can't open log file '{}'", path);
        return false;
    }
    // The file in use is replaced only once the new one has opened, so a failed call leaves it in
    // place.
    State().file = std::move(file);
    return true;
}

void Log::CloseFile() {
    State().file.reset();
}

LogCapture::LogCapture(bool echoToStderr) {
    LogState& s = State();
    // Saving the earlier capture lets captures nest, provided they are destroyed in reverse order
    // of creation; otherwise a pointer to a dead capture could be restored.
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
