#pragma once
/// `ContentStore`: the authored content of one content folder, loaded on first use.
///
/// The app (or a test) owns it next to the World and the ClassRegistry, and it must not
/// outlive either. It
/// - reads each file once and keeps what it built: templates are built into the World's
///   template scene (which is never loaded, so template objects never wake), data assets are
///   made once and owned here (`Asset::OnLoaded` runs when their fields are set);
/// - builds scenes for `World::LoadSceneAsync` / `LoadScene`: scene "Main" is the file
///   "scenes/Main.json", built a slice of objects per frame;
/// - checks every file for `brickworks --validate` (`ValidateAll`).
/// Every problem in a file is a `ContentError` (file, JSON pointer, what was expected), written
/// to the log as it is found and kept in `Errors()`; a file with errors is not used, so the
/// caller can stop start-up when `HasErrors()`.
///
/// Paths in content and in these calls are relative to the content folder; see
/// docs/CONTENT.md for the format.

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentError.h"
#include "kiln/content/ContentOrigin.h"
#include "kiln/content/WiredHandler.h"
#include "kiln/core/Object.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {

class SceneObject;
class World;

namespace detail {
class ContentFiles;
}

class ContentStore {
public:
    /// Installs itself as the World's scene builder.
    ContentStore(World& world, const ClassRegistry& registry, std::filesystem::path contentDir);
    /// Takes its scene builder off the World; a scene load still running then fails.
    ~ContentStore();
    ContentStore(const ContentStore&) = delete;
    ContentStore& operator=(const ContentStore&) = delete;

    const std::filesystem::path& ContentDir() const;

    /// A template object: "templates/producer.json" for the root, "templates/producer.json#out"
    /// for the object (or the object of the component) with that id. nullptr when the file
    /// can't be loaded or has no such id (the error is logged and kept).
    SceneObject* Template(std::string_view ref);

    /// The T named by `ref` in a template: the component with that id, or the first T of the
    /// named object. nullptr (logged) when there is none.
    template <class T>
    T* Template(std::string_view ref) {
        return dynamic_cast<T*>(Find(ref, &Accepts<T>, detail::RefClassName<T>()));
    }

    /// The data asset in file `path` ("data/bricks.json"), loaded on first use; nullptr (logged)
    /// when it can't be loaded or is not a T.
    template <class T>
    T* Asset(std::string_view path) {
        return dynamic_cast<T*>(Find(path, &Accepts<T>, detail::RefClassName<T>()));
    }

    /// Loads a template or data asset file now rather than on first use; false when it has errors.
    bool Preload(std::string_view file);

    /// Loads every .json file below the content folder without running anything (scenes are
    /// built into the template scene and removed again) and returns all the errors found,
    /// file by file in path order. With `stopAtFirstBrokenFile` it stops after the first file
    /// that has errors.
    std::vector<ContentError> ValidateAll(bool stopAtFirstBrokenFile = false);

    /// Builds scene `name` as `ValidateAll` does, without running anything, shows its root
    /// objects to `inspect` and removes them again. False (with the errors logged and kept)
    /// when the scene has no file or doesn't build; `inspect` is then not called.
    bool InspectScene(std::string_view name,
                      const std::function<void(const std::vector<SceneObject*>& roots)>& inspect);

    /// Takes in files changed on disk (keys relative to the content folder): each of them and
    /// every loaded file that references one, directly or through others, is read again. A
    /// template is built anew on its next use (copies made earlier, and the old template
    /// objects they name, stay as they are); a data asset is read again at once into the same
    /// object, so what names it sees the new values (its `OnLoaded` does not run again).
    /// Check the files first (a scratch store's `ValidateAll`): a file that fails here is
    /// left unusable, with its errors in `Errors()`. Returns the files read again, sorted.
    std::vector<std::string> Reload(const std::vector<std::string>& changed);

    /// The file a template object (or an object inside a template) was built from, such as
    /// "levels/BrickYard.json"; "" for an object of no template.
    std::string FileOf(const SceneObject& templateObject) const;

    /// Where a template object or component (of a template this store built and has not
    /// reloaded since) is written in its file; nullopt for anything else.
    std::optional<ContentOrigin> OriginOf(const Object& templatePart) const;

    /// Whether `file` is a data asset the store has loaded (and so something uses).
    bool IsLoadedAsset(std::string_view file) const;

    /// Every error found so far, in the order found.
    const std::vector<ContentError>& Errors() const;
    bool HasErrors() const { return !Errors().empty(); }

    /// Objects made (and, in a second pass, filled) per frame while a scene loads (default 8).
    void SetObjectsPerSlice(std::size_t n);

    /// "scenes/NAME.json": the file of scene `name`.
    static std::string ScenePath(std::string_view name);

private:
    template <class T>
    static bool Accepts(const Object* o) {
        return dynamic_cast<const T*>(o) != nullptr;
    }
    Object* Find(std::string_view ref, bool (*accepts)(const Object*), const char* className);

    World& world;
    std::shared_ptr<detail::ContentFiles> files;
};

}  // namespace kiln
