#pragma once
/// The runtime log: error, warning and info lines.
///
/// Lines go to every attached sink; by default that is stderr. The app adds a file sink when
/// asked, tests add a `LogCapture` to read what was written. Single-threaded like the rest of kiln.

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {

void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
inline void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

/// Formats and writes one line; the formatting itself lives in Log.cpp, once for every caller.
void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);

template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    WriteFormatted(LogLevel::Info, f, fmt::make_format_args(args...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    WriteFormatted(LogLevel::Warning, f, fmt::make_format_args(args...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    WriteFormatted(LogLevel::Error, f, fmt::make_format_args(args...));
}

/// Lines below this level are dropped before they reach any sink (default: Info, so all pass).
void SetMinimumLevel(LogLevel level);

/// Turns the stderr sink on or off (on by default). Tests that capture switch it off to stay quiet.
void SetStderr(bool on);

/// Appends every line to `path` from now on; returns false (and logs why) when it can't be opened.
bool OpenFile(const std::string& path);
void CloseFile();

}  // namespace Log

/// Records every line written while it lives; the newest capture is the one that records.
/// Tests read `Lines()` or ask `Contains` for a fragment.
class LogCapture {
public:
    explicit LogCapture(bool echoToStderr = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    /// Number of lines of `level` whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines;
    LogCapture* previous = nullptr;
    bool previousStderr = true;
};

}  // namespace kiln
