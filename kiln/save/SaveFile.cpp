#include "kiln/save/SaveFile.h"

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "kiln/core/FileRead.h"
#include "kiln/core/JsonNesting.h"
#include "kiln/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "kiln/save/BrowserStorage.h"
#endif

namespace kiln {
namespace {

namespace fs = std::filesystem;

std::string OsError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

fs::file_type TypeAt(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type();
}

/// Whether the file may still be on disk: a status that can't be read doesn't prove it is gone.
bool MayExist(const fs::path& p) {
    return TypeAt(p) != fs::file_type::not_found;
}

/// Whether a name is free for a kept-aside copy. A name whose status can't be read at all (too
/// long, no access) counts as free: renaming onto it fails for the same reason, so nothing is lost.
bool IsFree(const fs::path& p) {
    fs::file_type type = TypeAt(p);
    return type == fs::file_type::not_found || type == fs::file_type::none;
}

/// A short, one-line view of a stored value for log lines.
std::string Excerpt(const nlohmann::json& value) {
    constexpr std::size_t maxLength = 120;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > maxLength) text = text.substr(0, maxLength) + "...";
    return text;
}

/// Removes "<name>.tmp-*" files beside the save file: a run killed while it saved leaves its
/// temporary file behind, and nothing else would ever remove it.
void RemoveStaleTemporaries(const fs::path& file) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(typeError)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            Log::Info("Removed '{}', left by a run that stopped while saving", it->path().string());
        else if (removeError)
            Log::Warning("Can't remove '{}', left by a run that stopped while saving: {}",
                         it->path().string(), removeError.message());
    }
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

SaveFile SaveFile::Open(std::filesystem::path file, std::size_t limit) {
    SaveFile save(std::move(file), limit);
    RemoveStaleTemporaries(save.path);
    FileRead read = ReadWholeFile(save.path, limit);
    if (read.status == FileRead::Status::Missing) return save;
    if (read.status == FileRead::Status::Refused) {
        save.KeepAside(read.problem, "using the defaults");
        return save;
    }
    if (auto deep = FindNestingBeyond(read.text, maxNesting)) {
        TextPosition at = PositionOf(read.text, *deep);
        save.KeepAside(
            fmt::format("nests deeper than {} levels of arrays and objects (at line {}, column {})",
                        maxNesting, at.line, at.column),
            "using the defaults");
        return save;
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(read.text);
        if (!parsed.is_object()) {
            save.KeepAside(fmt::format("holds a JSON {} at the top, not an object", parsed.type_name()),
                           "using the defaults");
            return save;
        }
        save.contents = std::move(parsed);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers beyond the range of a double ("1e400") alike.
        save.KeepAside(fmt::format("is not valid JSON ({})", e.what()), "using the defaults");
    }
    return save;
}

void SaveFile::DropDamagedValue(std::string_view key, std::string_view problem) {
    auto it = contents.find(std::string(key));
    std::string excerpt = Excerpt(*it);
    contents.erase(it);
    KeepAside(fmt::format("holds a value of the wrong shape under \"{}\": {} ({})", key, excerpt, problem),
              fmt::format("using the default for \"{}\"", key));
}

void SaveFile::KeepAside(std::string_view problem, std::string_view fallback) {
    const std::string name = path.string();
    if (!MayExist(path)) {
        // Already moved aside by an earlier find (or never on disk): nothing left to protect.
        if (keptAsideAs)
            Log::Warning("Save file '{}' {}; it was kept aside as '{}' already, {}", name, problem,
                         keptAsideAs->string(), fallback);
        else
            Log::Warning("Save file '{}' {}; {}", name, problem, fallback);
        return;
    }
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = path;
        aside += ".broken-" + std::to_string(n);
        if (IsFree(aside)) break;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        int error = errno;
        mustNotReplace = true;
        Log::Error(
            "Save file '{}' {}, and it can't be kept aside as '{}' ({}); {}, and the file will not "
            "be overwritten",
            name, problem, aside.string(), OsError(error), fallback);
        return;
    }
    keptAsideAs = aside;
    Log::Warning("Save file '{}' {}; kept it aside as '{}', {}", name, problem, aside.string(), fallback);
}

bool SaveFile::Write() {
    const std::string name = path.string();
    if (mustNotReplace) {
        Log::Error(
            "Can't write save file '{}': it is damaged and could not be kept aside, so it stays as it is",
            name);
        return false;
    }
    std::string text;
    try {
        text = contents.dump(2) + '\n';
        // Indenting a file of many small records can double it: past the limit it would be
        // read as damaged, so it is written compact.
        if (text.size() > byteLimit) text = contents.dump() + '\n';
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Can't write save file '{}': its contents can't be encoded ({})", name, e.what());
        return false;
    }
    if (text.size() > byteLimit) {
        Log::Error(
            "Can't write save file '{}': its contents take {} bytes, more than the {} a save file may have; "
            "the old file is unchanged",
            name, text.size(), byteLimit);
        return false;
    }

    // A save folder given on the command line may not exist yet.
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            Log::Error("Can't write save file '{}': {} (creating its folder)", name, ec.message());
            return false;
        }
    }

    std::string temporary = name + ".tmp-XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Error("Can't write save file '{}': {} (creating the temporary file '{}')", name, OsError(errno),
                   temporary);
        return false;
    }
    auto fail = [&](std::string_view step) {
        int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        Log::Error("Can't write save file '{}': {} ({} '{}'); the old file is unchanged", name,
                   OsError(error), step, temporary);
        return false;
    };
    if (!WriteAll(fd, text)) return fail("writing the temporary file");
    if (::fsync(fd) != 0) return fail("flushing the temporary file");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("closing the temporary file");
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail("renaming the temporary file");

    // The rename is only durable once the folder's entry is on disk too.
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0) {
        // The new contents are in place already; only their survival of a power cut is in doubt.
        Log::Warning("Save file '{}' was replaced, but its folder '{}' could not be flushed to disk ({})",
                     name, folder.string(), OsError(errno));
    }
    if (folderFd >= 0) ::close(folderFd);
#ifdef __EMSCRIPTEN__
    // In the browser the file is in memory until the folder is copied to IndexedDB.
    PersistBrowserStorage();
#endif
    return true;
}

}  // namespace kiln
