/*
 * Reports which .json files below a folder were changed, added or removed since the last call, as
 * paths relative to that folder. The constructor settles on one of two ways: inotify on Linux,
 * where a map ties each watch to its folder, or polling, which compares a fresh scan with the
 * stamps of the one before. The caller keeps asking through Changed, which reads the waiting
 * events or, once the interval has passed, scans again.
 */
#include "kiln/content/ContentWatcher.h"

#include "kiln/core/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace kiln {
namespace {

// The match is exact: "a.JSON" doesn't count, nor does "a.json.saving", whose extension is
// ".saving".
bool IsContentFile(const std::filesystem::path& p) {
    return p.extension() == ".json";
}

}  // namespace

ContentWatcher::ContentWatcher(std::filesystem::path folder, Mode preferred,
                               std::chrono::milliseconds pollInterval)
    : dir(std::move(folder)), interval(pollInterval) {
    if (preferred == Mode::Inotify && StartInotify()) {
        mode = Mode::Inotify;
        return;
    }
    mode = Mode::Polling;
    // The starting point for the first comparison; without it every file already there would be
    // reported as new.
    stamps = Scan();
    lastScan = std::chrono::steady_clock::now();
}

ContentWatcher::~ContentWatcher() {
#if defined(__linux__)
    if (fd >= 0) ::close(fd);
#endif
}

bool ContentWatcher::StartInotify() {
#if defined(__linux__)
    // Non-blocking, so reading an empty queue returns at once instead of holding up the caller of
    // Changed. Close-on-exec keeps child processes from inheriting the descriptor.
    fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        Log::Warning(
            "Content watcher: inotify is not available ({}): looking for changes every {} ms instead",
            std::strerror(errno), interval.count());
        return false;
    }
    WatchTree(dir);
    // No watch at all, not even on the root: polling takes over.
    if (folders.empty()) {
        ::close(fd);
        // Marks the descriptor as closed, so the destructor doesn't close the number a second
        // time.
        fd = -1;
        return false;
    }
    return true;
#else
    return false;
#endif
}

// An inotify watch covers one folder and not those below it, so each gets its own. A folder is
// watched before its contents are listed: a subfolder made in between still raises an event.
void ContentWatcher::WatchTree(const std::filesystem::path& folder) {
    WatchFolder(folder);
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (std::error_code typeError; it->is_directory(typeError)) WatchFolder(it->path());
}

void ContentWatcher::WatchFolder(const std::filesystem::path& folder) {
#if defined(__linux__)
    // A file counts as changed once it is closed after writing (not on every write of a save in
    // progress) or moved into place, as editors that save through a temporary file do.
    const std::uint32_t events =
        IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_ONLYDIR;
    // Adding a folder that is already watched returns the same descriptor, so the map entry is
    // just set again. The directory-only flag makes the call fail for anything else.
    int wd = ::inotify_add_watch(fd, folder.c_str(), events);
    if (wd < 0) {
        Log::Warning("Content watcher: can't watch '{}' ({}): its changes are not seen", folder.string(),
                     std::strerror(errno));
        return;
    }
    std::filesystem::path rel = folder.lexically_relative(dir).lexically_normal();
    // The root is stored as an empty path, so a name in it joins to "a.json" and one in scenes to
    // "scenes/a.json".
    folders[wd] = rel == "." ? std::filesystem::path() : rel;
#else
    (void)folder;
#endif
}

std::vector<std::string> ContentWatcher::Changed() {
    if (mode == Mode::Inotify) return ReadInotify();
    auto now = std::chrono::steady_clock::now();
    // Returning early loses nothing: the stamps stay as they were, and the next scan finds the
    // change.
    if (now - lastScan < interval) return {};
    lastScan = now;
    return Compare();
}

std::vector<std::string> ContentWatcher::ReadInotify() {
    // One save can raise several events for a file; the set reports it once and keeps the keys
    // sorted.
    std::set<std::string> changed;
#if defined(__linux__)
    // Aligned because events are read in place through a cast. The buffer must hold at least one
    // event with its longest name, or the read fails.
    alignas(inotify_event) std::array<char, 16384> buffer{};
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n <= 0) break;  // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // The length includes the padding after the name: a 16-byte header with a length of 16
            // puts the next event 32 bytes on. Stepping on here lets every `continue` below move
            // to the next event.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            // Tested before the folder lookup, as an overflow event belongs to no watch and would
            // be dropped there.
            if (e->mask & IN_Q_OVERFLOW) {
                Log::Warning("Content watcher: too many changes at once: looking at every file");
                for (const auto& [key, stamp] : Scan()) changed.insert(key);
                continue;
            }
            auto folder = folders.find(e->wd);
            // Events can still arrive for a watch already removed from the map, such as the
            // "ignored" one that follows a deleted folder.
            if (folder == folders.end()) continue;
            if (e->mask & (IN_DELETE_SELF | IN_IGNORED)) {
                folders.erase(folder);
                continue;
            }
            // An event without a name is about the watched folder itself.
            if (e->len == 0) continue;
            std::filesystem::path rel = (folder->second / e->name).lexically_normal();
            if (e->mask & IN_ISDIR) {
                // A folder made or moved in: watch it, and take the files it came with.
                if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
                    // Watched first and listed after: a file written in between may be found both
                    // ways, which the set merges, while the other order could miss it.
                    WatchTree(dir / rel);
                    std::error_code ec;
                    for (auto it = std::filesystem::recursive_directory_iterator(dir / rel, ec);
                         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
                        if (IsContentFile(it->path()))
                            changed.insert(
                                it->path().lexically_normal().lexically_relative(dir).generic_string());
                }
                continue;
            }
            // A file just made is reported when it is closed after writing.
            if ((e->mask & ~IN_CREATE) == 0) continue;
            // Deletions and moves away come through here too, so a reported file may no longer
            // exist.
            if (IsContentFile(rel)) changed.insert(rel.generic_string());
        }
    }
#endif
    return {changed.begin(), changed.end()};
}

ContentWatcher::Stamps ContentWatcher::Scan() const {
    Stamps out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!IsContentFile(it->path())) continue;
        std::error_code fileError;
        Stamp s;
        s.time = it->last_write_time(fileError);
        if (!fileError) s.size = it->file_size(fileError);
        // A file that vanishes between listing and stamping is left out, so Compare treats it as
        // gone.
        if (fileError) continue;
        out[it->path().lexically_relative(dir).generic_string()] = s;
    }
    return out;
}

std::vector<std::string> ContentWatcher::Compare() {
    Stamps now = Scan();
    std::vector<std::string> changed;
    for (const auto& [key, stamp] : now) {
        auto was = stamps.find(key);
        if (was == stamps.end() || !(was->second == stamp)) changed.push_back(key);
    }
    // The loop above can't see removed files, as they are missing from the new scan. With a and b
    // before, and a changed b and a new c now, the two loops give b, c, then a; the sort puts them
    // in order.
    for (const auto& [key, stamp] : stamps)
        if (!now.contains(key)) changed.push_back(key);
    std::sort(changed.begin(), changed.end());
    // The new scan becomes the base for the next call, so a change is reported once.
    stamps = std::move(now);
    return changed;
}

}  // namespace kiln
