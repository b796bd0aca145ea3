#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

#include "kiln/core/TraceSink.h"

/// The trace sink of `brickworks --trace FILE`: writes each event line to a file, replacing
/// what the file held, and flushes it at once so a run that stops early keeps every line.
class TraceFile : public kiln::TraceSink {
public:
    /// Opens (creates or empties) `path`; false, with an error line naming the file, when it
    /// can't be written.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return out.is_open(); }

    void WriteLine(std::string_view line) override;

private:
    std::filesystem::path file;
    std::ofstream out;
    bool failureLogged = false;
};
