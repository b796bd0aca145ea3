/*
 * Holds one output stream for trace lines: until Open has succeeded, WriteLine drops what it is
 * given.
 */
#include "game/trace/TraceFile.h"

#include <cerrno>
#include <cstring>

#include "kiln/core/Log.h"

bool TraceFile::Open(const std::filesystem::path& path) {
    file = path;
    out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out) {
        kiln::Log::Error("Trace file '{}' can't be written: {}", path.string(), std::strerror(errno));
        return false;
    }
    kiln::Log::Info("Tracing game events to '{}'", path.string());
    return true;
}

void TraceFile::WriteLine(std::string_view line) {
    if (!out.is_open()) return;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
    out.flush();
    // A failed stream stays failed, so without failureLogged each later event would log this error
    // again. Open doesn't reset the flag.
    if (!out && !failureLogged) {
        failureLogged = true;
        kiln::Log::Error("Trace file '{}': writing failed ({}); later events are lost", file.string(),
                         std::strerror(errno));
    }
}
