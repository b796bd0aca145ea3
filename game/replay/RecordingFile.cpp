#include "game/replay/RecordingFile.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "kiln/core/Format.h"

namespace {

std::string OsError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

/// The header's first line, written at once to find a file that can't be written.
std::string FirstLine(const InputRecording& r) {
    std::string text = r.HeaderText();
    return text.substr(0, text.find('\n') + 1);
}

}  // namespace

std::unique_ptr<RecordingFile> RecordingFile::Create(const std::filesystem::path& file, std::string& error) {
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (!stream) {
        error = fmt::format("can't write '{}': {}", file.string(), OsError(errno));
        return nullptr;
    }
    // Unbuffered: each line goes to the file in one write, so a failed one leaves nothing behind
    // to be written later.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    std::unique_ptr<RecordingFile> made(new RecordingFile(file, stream));
    if (!made->Put(FirstLine(made->header))) {
        error = made->error;
        return nullptr;
    }
    return made;
}

RecordingFile::~RecordingFile() {
    if (out) std::fclose(out);
}

bool RecordingFile::Put(const std::string& text) {
    if (!out || Failed()) return false;
    if (bytes + text.size() > InputRecording::maxBytes) {
        error = fmt::format(
            "'{}' reached the limit of {} MiB a recording may have; the run from frame {} "
            "on is not recorded",
            path.string(), InputRecording::maxBytes >> 20, framesWritten);
        return false;
    }
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        int why = errno;
        error = fmt::format("can't write '{}': {} (after {} frames)", path.string(),
                            why ? OsError(why) : std::string("writing failed"), framesWritten);
        // A line written in part is cut off again: the file ends on the last whole frame, and
        // what was played up to it replays.
        if (::ftruncate(::fileno(out), static_cast<off_t>(bytes)) != 0)
            error += fmt::format("; its last line could not be cut off ({})", OsError(errno));
        return false;
    }
    bytes += text.size();
    return true;
}

void RecordingFile::Start(const InputRecording& start) {
    if (started) return;
    started = true;
    header.seed = start.seed;
    header.contentHash = start.contentHash;
    header.level = start.level;
    header.coins = start.coins;
    std::string text = header.HeaderText();
    Put(text.substr(text.find('\n') + 1));
    for (const InputRecording::Frame& f : held) Add(f);
    held.clear();
    held.shrink_to_fit();
}

void RecordingFile::Add(const InputRecording::Frame& frame) {
    if (Failed()) return;
    if (!started) {
        held.push_back(frame);
        return;
    }
    if (Put(InputRecording::FrameLine(frame))) ++framesWritten;
}

bool RecordingFile::Finish() {
    if (!started) Start(header);
    if (out && std::fclose(out) != 0 && !Failed())
        error = fmt::format("can't write '{}': {}", path.string(), OsError(errno));
    out = nullptr;
    return !Failed();
}
