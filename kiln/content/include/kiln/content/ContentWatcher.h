#pragma once
/// `ContentWatcher`: tells which content files changed on disk while the game runs, so that a
/// level author's edit can be taken in without a restart. On Linux it listens to inotify on
/// the content folder and every folder below it (folders made later are watched as they
/// appear); where inotify is not available (another system, the per-user watch limit reached)
/// it compares each file's time stamp and size against the last look instead, at most every
/// `pollInterval`. `Changed()` never blocks.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kiln {

class ContentWatcher {
public:
    enum class Mode { Inotify, Polling };

    /// Starts watching `dir`: inotify when `preferred` is `Inotify` and it can be had, else
    /// polling. What is on disk now is the starting point: only later changes are reported.
    explicit ContentWatcher(std::filesystem::path dir, Mode preferred = Mode::Inotify,
                            std::chrono::milliseconds pollInterval = std::chrono::milliseconds(500));
    ~ContentWatcher();
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;

    Mode GetMode() const { return mode; }
    const std::filesystem::path& Dir() const { return dir; }

    /// The .json files written, made, moved in, moved away or removed since the last call, as
    /// paths relative to the content folder ("levels/BrickYard.json"), sorted, each once.
    std::vector<std::string> Changed();

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::map<std::string, Stamp>;

    bool StartInotify();
    void WatchTree(const std::filesystem::path& folder);
    void WatchFolder(const std::filesystem::path& folder);
    std::vector<std::string> ReadInotify();
    Stamps Scan() const;
    std::vector<std::string> Compare();

    std::filesystem::path dir;
    Mode mode = Mode::Polling;
#if defined(__linux__)
    int fd = -1;  ///< the inotify instance (none on other systems: they poll)
#endif
    std::map<int, std::filesystem::path> folders;  ///< inotify watch → folder below `dir` ("" for `dir`)
    std::chrono::milliseconds interval;
    std::chrono::steady_clock::time_point lastScan;
    Stamps stamps;
};

}  // namespace kiln
