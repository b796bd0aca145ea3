#pragma once
/// Reading a whole file that comes from outside the program (content, the save file) without
/// trusting it: only a regular file is read, since a FIFO would block start-up and a link to a
/// device such as /dev/zero would never end, and only up to a size cap.

#include <cstddef>
#include <filesystem>
#include <string>

namespace kiln {

struct FileRead {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string text;  ///< the whole file, when read
    /// Why it was refused, to follow the file name: "is not a regular file (a FIFO)",
    /// "is larger than the limit of 8 MiB (9000000 bytes)", "can't be read (Permission denied)".
    std::string problem;
};

/// Reads `file` (following links) when it is a regular file of at most `maxBytes`.
FileRead ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace kiln
