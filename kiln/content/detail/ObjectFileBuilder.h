#pragma once
/// Builds the objects of a scene or template file into a scene that is not loaded, so that no
/// hook runs while it builds.
///
/// Design note. Building goes in three steps so references may point anywhere in the file:
/// - `Prepare` checks the file's shape (keys, ids, parents) from the JSON alone;
/// - `Create(i)` makes object i with its components (or the copy of another template), in
///   file order, so a parent always exists before its children;
/// - `Fill(i)` reads the fields of object i's components, once every object exists.
/// A scene load runs Create and Fill a slice at a time over several frames; templates and
/// validation run them all at once. Errors are collected for the whole file; a file with any
/// error is not used.

#include "kiln/content/ContentOrigin.h"
#include "kiln/content/detail/ContentFiles.h"
#include "kiln/content/detail/FieldReader.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kiln {
class Component;
class Scene;
class SceneObject;
}  // namespace kiln

namespace kiln::detail {

class ObjectFileBuilder final : public RefSource {
public:
    ObjectFileBuilder(ContentFiles& files, const ContentFile& file, const Json& document, Scene& target,
                      ErrorSink& errors);
    ~ObjectFileBuilder() override;

    /// Checks the file's shape; false when it can't be built (errors added).
    bool Prepare();
    std::size_t Count() const { return entries.size(); }
    void Create(std::size_t i);
    void Fill(std::size_t i);
    /// Prepare, then Create and Fill every object at once (templates and validation).
    void BuildAll();
    /// Any error added since this builder started, or a file it depends on failed.
    bool Failed() const { return dependencyFailed || errors.Count() > errorsAtStart; }

    /// Objects built so far: the file's own and those of its template copies.
    std::size_t Built() const { return built; }

    /// The first object (a template's root).
    SceneObject* Root() const;
    /// Every object built without a parent in the file, in file order.
    std::vector<SceneObject*> Roots() const;
    /// Every id of the file, nested copies' ids as "copy/id".
    std::unordered_map<std::string, Ref<Object>> Ids() const;
    /// Where each object and component built is written in the file (see `ContentOrigin`).
    std::unordered_map<const Object*, ContentOrigin> Origins() const;
    /// Marks every object built so far for removal (a failed file leaves nothing behind).
    void DestroyAll();

    RefLookup Find(const std::string& ref, const std::string& path) override;

private:
    struct Entry {
        const Json* json = nullptr;
        std::string path;  ///< "/objects/3"
        std::string id;
        int parent = -1;
        SceneObject* object = nullptr;
        std::vector<Component*> components;  ///< by JSON index; nullptr where one couldn't be made
        bool isCopy = false;  ///< made as a copy of another template
        std::unordered_map<std::string, Object*> copied;  ///< a template copy: its template's ids
    };

    /// Whether `n` more objects fit both limits (see ContentFiles.h); adds the error at `at`
    /// naming `what` when they don't.
    bool Room(std::size_t n, const std::string& at, const std::string& what);
    void CountBuilt(std::size_t n);
    bool PrepareObject(std::size_t i, std::unordered_map<std::string, std::size_t>& objectIds);
    SceneObject& NewObject(const std::string& name, SceneObject* parent);
    SceneObject* CopyTemplate(Entry& e, SceneObject* parent);
    void ReadTransform(const Json& t, SceneObject& object, const std::string& path);
    void ApplyOverrides(Entry& e);
    RefLookup LookupId(const std::string& id, const std::string& path);

    ContentFiles& files;
    const ContentFile& file;
    const Json& document;
    Scene& target;
    ErrorSink& errors;
    FieldReader reader;
    std::size_t errorsAtStart = 0;
    bool dependencyFailed = false;
    bool isTemplate = false;
    std::size_t built = 0;

    std::vector<Entry> entries;
    std::unordered_set<std::string> declared;  ///< every id the JSON gives
    std::unordered_set<std::string> broken;  ///< ids whose thing couldn't be made (error already given)
    std::unordered_map<std::string, Object*> ids;
    std::vector<SceneObject*> roots;
    /// Holds a new child for the moment before it moves under its parent (see TreeCopy).
    std::unique_ptr<Scene> staging;
};

}  // namespace kiln::detail
