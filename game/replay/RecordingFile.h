#pragma once
/// `RecordingFile`: an `InputRecording` written as the run goes, so a run that stops early (a
/// crash, a kill, a full disk) keeps what it played, and a file that can't be written is found
/// before the run starts. The file is made and its first line flushed by `Create`; the rest of
/// the header follows once the game has read its level and coins (`Start`), with the frames
/// noted before then; after that each frame's line is flushed as it is added. A file that
/// would grow past what the reader takes (`InputRecording::maxBytes`) stops there.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/replay/InputRecording.h"

class RecordingFile {
public:
    /// Makes (or empties) `file` and writes its first line; nullptr with `error` set when it
    /// can't be written ("can't write 'x.rec': No such file or directory").
    static std::unique_ptr<RecordingFile> Create(const std::filesystem::path& file, std::string& error);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    /// Writes the rest of the header from `start` (seed, content, level, coins) and any frames
    /// held until now; nothing after the first call.
    void Start(const InputRecording& start);
    /// Writes the frame's line now, or holds it until `Start`.
    void Add(const InputRecording::Frame& frame);
    /// Writes what is still held (with the defaults for a header `Start` never wrote) and
    /// closes the file. False when any write failed; `Error()` says why.
    bool Finish();

    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    std::size_t FramesWritten() const { return framesWritten; }
    const std::filesystem::path& Path() const { return path; }

private:
    RecordingFile(std::filesystem::path file, std::FILE* stream) : path(std::move(file)), out(stream) {}
    /// Writes and flushes `text`; on failure notes the error and writes nothing more.
    bool Put(const std::string& text);

    std::filesystem::path path;
    std::FILE* out;
    std::string error;
    bool started = false;
    InputRecording header;  ///< the defaults until `Start`
    std::vector<InputRecording::Frame> held;
    std::size_t bytes = 0;
    std::size_t framesWritten = 0;
};
