/*
 * Reads a regular file into memory under a size cap, and reports failures as a result with a
 * problem text instead of throwing its own errors. The path is opened first, then the type and
 * size are checked on the open descriptor, and only then are the bytes read. The cap is tested
 * both before and during reading, since the size found at the start may no longer hold.
 */
#include "kiln/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <system_error>

namespace kiln {
namespace {

std::string OsError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

const char* TypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

/// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

FileRead Refused(std::string problem) {
    FileRead r;
    r.status = FileRead::Status::Refused;
    r.problem = std::move(problem);
    return r;
}

/// "8 MiB", "1.5 KiB", "300 bytes": a limit for messages.
std::string SizeText(std::size_t bytes) {
    if (bytes < 1024) return fmt::format("{} bytes", bytes);
    double kib = static_cast<double>(bytes) / 1024.0;
    if (kib < 1024.0) return fmt::format("{:.3g} KiB", kib);
    return fmt::format("{:.3g} MiB", kib / 1024.0);
}

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It changes
    // nothing for a regular file.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (d.fd < 0) {
        int error = errno;
        // A missing file gives a default result with no problem text, apart from files that exist
        // but can't be read.
        if (error == ENOENT) return {};
        return Refused(fmt::format("can't be read ({})", OsError(error)));
    }
    struct stat info {};
    // Asking the descriptor, not the path, means the checks apply to the very file being read,
    // even if the path is replaced meanwhile.
    if (::fstat(d.fd, &info) != 0) return Refused(fmt::format("can't be read ({})", OsError(errno)));
    if (!S_ISREG(info.st_mode))
        return Refused(fmt::format("is not a regular file ({})", TypeName(info.st_mode)));
    auto tooLarge = [&](std::size_t size) {
        return Refused(fmt::format("is larger than the limit of {} ({} bytes)", SizeText(maxBytes), size));
    };
    if (static_cast<std::size_t>(info.st_size) > maxBytes)
        return tooLarge(static_cast<std::size_t>(info.st_size));

    FileRead r;
    r.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    // The file may grow while it is read: stop one byte past the cap.
    while (r.text.size() <= maxBytes) {
        // At exactly maxBytes the loop runs once more, so that the end of the file can be seen and
        // the read accepted. With a cap of 10 and a file grown to 12, the text passes 10 and the
        // loop ends in a refusal.
        ssize_t n = ::read(d.fd, buffer, sizeof buffer);
        if (n > 0) {
            r.text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            r.status = FileRead::Status::Read;
            return r;
        } else if (errno != EINTR) {
            // An interrupted read (EINTR) took no bytes and is simply tried again.
            return Refused(fmt::format("can't be read ({})", OsError(errno)));
        }
    }
    return tooLarge(r.text.size());
}

}  // namespace kiln
