#pragma once
/// `LiveReload`: content edited on disk taken in while the game runs. Between frames it asks
/// its `ContentWatcher` what changed; each batch of changes is checked first, the whole
/// content folder in a scratch World and store (so the running game is not touched):
/// - broken: every error is logged with its file and place, the first of them shown on the
///   `ReloadBanner`, and the game goes on with the content it had;
/// - valid: the banner goes, the store reads the changed files and what depends on them
///   again (`ContentStore::Reload`), and the current level is built again when it uses any of
///   them: a change of the level's own template file restarts it with the character where it
///   stood and its carried bricks, a change of anything else it uses (a brick, a machine, a data
///   asset) builds it again from its start. One log line says what was reloaded and what was
///   rebuilt.

#include "game/live/ReloadBanner.h"
#include "kiln/content/ContentError.h"
#include "kiln/content/ContentWatcher.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kiln {
class ClassRegistry;
class ContentStore;
class World;
}  // namespace kiln

class LevelMode;

namespace game {

class LiveReload {
public:
    /// Checks beyond each file's own shape, on the scratch store (the app's start-up checks).
    using GameCheck = std::function<std::vector<kiln::ContentError>(kiln::ContentStore& scratch)>;

    /// What the last batch of changes did.
    struct Outcome {
        std::vector<std::string> changed;  ///< the files that changed on disk
        std::vector<kiln::ContentError> errors;  ///< not empty: refused, nothing taken in
        std::vector<std::string> reloaded;  ///< the files read again (the changed ones and their users)
        bool levelRebuilt = false;
        bool characterKept = false;
        int carriedBricks = 0;
    };

    LiveReload(kiln::World& world, kiln::ContentStore& store, const kiln::ClassRegistry& registry,
               GameCheck gameCheck = {},
               kiln::ContentWatcher::Mode mode = kiln::ContentWatcher::Mode::Inotify);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    /// Between frames: takes in what changed since the last call. True when something changed.
    bool Poll();
    /// Takes in `changed` (keys below the content folder) as if the watcher had reported them.
    void TakeIn(const std::vector<std::string>& changed);

    const Outcome& Last() const { return last; }
    const ReloadBanner& Banner() const { return banner; }
    kiln::ContentWatcher::Mode WatchMode() const { return watcher.GetMode(); }

private:
    std::vector<kiln::ContentError> Check();
    LevelMode* Mode() const;

    kiln::World& world;
    kiln::ContentStore& store;
    const kiln::ClassRegistry& registry;
    GameCheck gameCheck;
    kiln::ContentWatcher watcher;
    ReloadBanner banner;
    Outcome last;
};

}  // namespace game
