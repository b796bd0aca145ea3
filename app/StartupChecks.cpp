/*
 * Inspects the loading scene and the game scene and collects what would keep the game from
 * starting. The store builds each scene and hands its root objects to a callback, which searches
 * them for components and records problems in one shared Checker. A problem does not stop the
 * checks, so a single run can list the faults of both scenes. Callers go on with start-up only
 * when the returned list is empty.
 */
#include "app/StartupChecks.h"

#include "game/boot/Boot.h"
#include "game/spine/LevelMode.h"
#include "game/spine/LoadScene.h"
#include "game/spine/Main.h"
#include "game/spine/SaveGameManager.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"

#include <string>
#include "kiln/core/Format.h"

namespace brickworks {
namespace {

class Checker {
public:
    explicit Checker(kiln::ContentStore& store) : content(store) {}

    void Add(const std::string& file, std::string message) {
        kiln::ContentError e{file, "", std::move(message)};
        // Logged before the move below, which may leave the error's strings empty.
        kiln::Log::Error("{}", e.Text());
        errors.push_back(std::move(e));
    }

    /// Builds scene `name`; false when it can't be (the store has logged why).
    bool Scene(const char* name, const std::function<void(const std::vector<kiln::SceneObject*>&)>& inspect) {
        // The store's list may already hold errors from earlier work. With 2 before and 5 after,
        // entries 2 to 4 are the new ones; they are copied without being logged a second time.
        std::size_t before = content.Errors().size();
        if (content.InspectScene(name, inspect)) return true;
        for (std::size_t i = before; i < content.Errors().size(); ++i) errors.push_back(content.Errors()[i]);
        // Keeps a failed build from ending in an empty list, which callers read as success.
        if (content.Errors().size() == before)
            Add(kiln::ContentStore::ScenePath(name), fmt::format("scene \"{}\" can't be built", name));
        return false;
    }

    template <class T>
    static std::vector<T*> Find(const std::vector<kiln::SceneObject*>& roots) {
        std::vector<T*> out;
        for (kiln::SceneObject* root : roots)
            for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
        return out;
    }

    template <class T>
    void Needs(const std::vector<kiln::SceneObject*>& roots, const std::string& file, std::string_view why) {
        // One match anywhere under the roots is enough; duplicates are not reported.
        if (Find<T>(roots).empty()) Add(file, fmt::format("no {} component: {}", T::StaticClassName, why));
    }

    // Follows each LevelMode to its generator and on to the level entries. One sound LevelMode
    // does not excuse another that is broken, since each is checked.
    void CheckLevels(const std::vector<kiln::SceneObject*>& roots, const std::string& file) {
        std::vector<LevelMode*> modes = Find<LevelMode>(roots);
        if (modes.empty()) {
            Add(file, "no LevelMode component: no level would ever be built");
            return;
        }
        for (LevelMode* mode : modes) {
            std::string where = fmt::format("LevelMode on '{}'", mode->Owner().Name());
            LevelGenerator* generator = mode->levelGenerator.Get();
            if (!generator) {
                Add(file, where + ": \"levelGenerator\" names no LevelGenerator, so no level can be built");
                // The checks below go through the generator pointer, so a mode without one ends
                // here.
                continue;
            }
            if (generator->levels.empty())
                Add(file, fmt::format("{}: LevelGenerator '{}' lists no levels", where, generator->Name()));
            // Indexes count from 0: when the second of three entries is unset, the message says
            // "levels"[1]. An empty list skips this loop and yields just the error above.
            for (std::size_t i = 0; i < generator->levels.size(); ++i)
                if (!generator->levels[i].Get())
                    Add(file, fmt::format("{}: LevelGenerator '{}': \"levels\"[{}] names no level template",
                                          where, generator->Name(), i));
        }
    }

    kiln::ContentStore& content;
    std::vector<kiln::ContentError> errors;
};

}  // namespace

std::vector<kiln::ContentError> CheckGameCanStart(kiln::ContentStore& content) {
    Checker check(content);
    const std::string loadingFile = kiln::ContentStore::ScenePath(game::FirstScene);
    // The result can be dropped: a failed build is already in check.errors, and the game scene
    // still gets its turn.
    check.Scene(game::FirstScene, [&](const std::vector<kiln::SceneObject*>& roots) {
        check.Needs<LoadScene>(roots, loadingFile, "nothing would load the game scene");
    });
    const std::string mainFile = kiln::ContentStore::ScenePath(LoadScene::GameScene);
    check.Scene(LoadScene::GameScene, [&](const std::vector<kiln::SceneObject*>& roots) {
        check.Needs<Main>(roots, mainFile, "the game scene has no entry point");
        check.Needs<SaveGameManager>(roots, mainFile, "there would be no saved level and no saving");
        check.Needs<Kelvo::Base::UiManager>(roots, mainFile, "the game's panels could not be shown");
        check.CheckLevels(roots, mainFile);
    });
    return check.errors;
}

}  // namespace brickworks
