/*
 * Brings batches of changed content files into a running game. Poll hands a non-empty batch to
 * TakeIn, which has Check build the content folder apart from the running World and stops there if
 * errors come back. A batch that passes goes through a fixed order: find the running level's file,
 * reload the store, then decide from the file names whether RebuildLevel is needed. Each batch
 * overwrites `last`, which carries the result to callers.
 */
#include "game/live/LiveReload.h"

#include "game/live/InspectorHooks.h"
#include "game/live/LevelRebuild.h"
#include "game/spine/LevelMode.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <algorithm>
#include <chrono>

namespace game {
namespace {

/// "a.json, b.json" or, past `most` names, "a.json, b.json, c.json and 8 more".
std::string Listed(const std::vector<std::string>& files, std::size_t most = 1000) {
    std::string out;
    for (std::size_t i = 0; i < files.size() && i < most; ++i) out += (out.empty() ? "" : ", ") + files[i];
    // With five names and `most` 3 the loop stops after the third and 5 - 3 gives " and 2 more";
    // the unsigned subtraction can't wrap, as it runs only when names are left over.
    if (files.size() > most) out += fmt::format(" and {} more", files.size() - most);
    return out;
}

}  // namespace

LiveReload::LiveReload(kiln::World& w, kiln::ContentStore& s, const kiln::ClassRegistry& r, GameCheck check,
                       kiln::ContentWatcher::Mode mode)
    : world(w), store(s), registry(r), gameCheck(std::move(check)), watcher(s.ContentDir(), mode), banner(w) {
    kiln::Log::Info("Watching {} for changes ({}): edits are taken in while the game runs",
                    store.ContentDir().string(),
                    watcher.GetMode() == kiln::ContentWatcher::Mode::Inotify ? "inotify" : "polling");
}

// The banner member destroys its objects through `world`, so the World must outlive this object.
LiveReload::~LiveReload() = default;

bool LiveReload::Poll() {
    std::vector<std::string> changed = watcher.Changed();
    if (changed.empty()) return false;
    TakeIn(changed);
    return true;
}

std::vector<kiln::ContentError> LiveReload::Check() {
    std::vector<kiln::ContentError> errors;
    {
        // The running World stays untouched: the whole folder is built into a scratch one.
        kiln::World scratch(1);
        // Declared after `scratch` so that it is destroyed first, while the World it was built on
        // still exists.
        kiln::ContentStore check(scratch, registry, store.ContentDir());
        errors = check.ValidateAll();
        // The game's checks run only on files that passed validation; an empty `gameCheck` is
        // skipped, since calling an empty std::function throws.
        if (errors.empty() && gameCheck) errors = gameCheck(check);
    }
    // Runs once the scratch World is gone, whether or not there were errors, so what follows has
    // the running World as the current one.
    world.MakeCurrent();
    return errors;
}

LevelMode* LiveReload::Mode() const {
    for (LevelMode* mode : world.FindAll<LevelMode>())
        if (mode->CurrentLevel()) return mode;
    return nullptr;
}

void LiveReload::TakeIn(const std::vector<std::string>& changed) {
    // Starting from a blank Outcome keeps a refused batch from showing the previous batch's
    // reloaded files or rebuild flags.
    last = Outcome{};
    last.changed = changed;
    auto began = std::chrono::steady_clock::now();
    last.errors = Check();
    auto checkedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
            .count();
    if (!last.errors.empty()) {
        kiln::Log::Warning(
            "Not reloaded: {} has {} error(s) (listed above); the game goes on with the content it had",
            Listed(changed), last.errors.size());
        banner.Show(last.errors);
        return;
    }
    banner.Hide();

    // The current level's template file, asked before the store forgets the old template.
    LevelMode* mode = Mode();
    std::string levelFile;
    if (mode)
        for (const auto& [level, fab] : LevelSources(world))
            if (level == &mode->CurrentLevel()->Owner()) levelFile = store.FileOf(*fab);

    last.reloaded = store.Reload(changed);
    std::vector<std::string> users;
    for (const std::string& f : last.reloaded)
        if (std::find(changed.begin(), changed.end(), f) == changed.end()) users.push_back(f);
    std::string what = fmt::format("Reloaded {} (checked in {} ms)", Listed(changed), checkedMs);
    if (!users.empty())
        what += fmt::format(" and {} file(s) that use it ({})", users.size(), Listed(users, 3));

    if (!mode) {
        kiln::Log::Info("{}; no level is running", what);
        return;
    }
    bool levelChanged =
        !levelFile.empty() && std::find(changed.begin(), changed.end(), levelFile) != changed.end();
    // `reloaded` also holds users of the changed files: if only a brick's file changed and the
    // level uses it, `levelUses` is true while `levelChanged` stays false, so the level is rebuilt
    // from its start.
    bool levelUses = std::find(last.reloaded.begin(), last.reloaded.end(), levelFile) != last.reloaded.end();
    bool dataChanged = std::any_of(changed.begin(), changed.end(),
                                   [&](const std::string& f) { return store.IsLoadedAsset(f); });
    if (!levelUses && !dataChanged) {
        kiln::Log::Info("{}; the current level ({}) doesn't use it: it is used when next built", what,
                        levelFile.empty() ? "unknown" : levelFile);
        return;
    }
    LevelRebuilt rebuilt = RebuildLevel(*mode, levelChanged);
    last.levelRebuilt = rebuilt.built;
    last.characterKept = rebuilt.characterKept;
    last.carriedBricks = rebuilt.carriedBricks;
    if (!rebuilt.built)
        kiln::Log::Error("{}; the current level could not be built again (see above)", what);
    else if (rebuilt.characterKept)
        kiln::Log::Info(
            "{}; the level ({}) restarted with the character where it stood and its {} carried brick(s)",
            what, levelFile, rebuilt.carriedBricks);
    else
        kiln::Log::Info("{}; the level ({}) built again from its start", what, levelFile);
}

}  // namespace game
