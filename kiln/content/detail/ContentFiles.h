#pragma once
/// The content files of one store: each file read and parsed once, templates built into the
/// World's template scene and data assets made once, on first use; references across files
/// resolved here, with the chain of files being loaded kept to catch reference cycles.

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentError.h"
#include "kiln/content/ContentOrigin.h"
#include "kiln/content/detail/ErrorSink.h"
#include "kiln/content/detail/Json.h"
#include "kiln/core/Ref.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiln {
class SceneObject;
class World;
}  // namespace kiln

namespace kiln::detail {

/// The largest content file read (the real files are a few KiB); a larger one is an error.
inline constexpr std::size_t maxContentFileBytes = std::size_t{8} << 20;

/// The most objects one file may build, its own and those of its template copies (a level,
/// the largest file the game has, builds a few hundred): copies of copies multiply, so a few
/// small files could otherwise ask for billions.
inline constexpr std::size_t maxObjectsPerFile = 100'000;
/// The most objects the templates of one store may hold in all: a long chain of files each
/// copying the next builds the square of its length.
inline constexpr std::size_t maxTemplateObjects = 200'000;

/// The most files being loaded at once, each named by the one before (the real content nests 4
/// deep): each is built inside the one that names it, so a chain of thousands would run out of
/// stack.
inline constexpr std::size_t maxLoadingDepth = 64;

/// Looks at the root objects of a scene built for checking.
using SceneInspector = std::function<void(const std::vector<SceneObject*>& roots)>;

enum class FileKind { Unknown, Scene, Template, Asset };
enum class FileState { NotRead, Missing, Malformed, Parsed, Loading, Loaded, Failed };

struct ContentFile {
    std::string key;  ///< path below the content folder, "templates/producer.json"
    FileKind kind = FileKind::Unknown;
    FileState state = FileState::NotRead;
    std::shared_ptr<const Json> document;  ///< kept for scenes (built on each load); dropped once built
    std::vector<ContentError> errors;  ///< the file's own errors (for scenes: reading only)
    Ref<SceneObject> root;  ///< templates
    std::unordered_map<std::string, Ref<Object>> ids;  ///< templates: every id, "copy/id" for nested copies
    std::shared_ptr<Asset> asset;  ///< assets
    /// Templates: where each object and component is written in the file.
    std::unordered_map<const Object*, ContentOrigin> origins;
    std::size_t objectCount = 0;  ///< templates, once loaded: the objects of the tree, copies' included
};

class ContentFiles {
public:
    ContentFiles(World& world, const ClassRegistry& registry, std::filesystem::path dir);

    World& GetWorld() const { return world; }
    const ClassRegistry& Registry() const { return registry; }
    const std::filesystem::path& Dir() const { return dir; }

    /// The key of a path written in content ("./bricks/../bricks/a.json" gives "bricks/a.json"),
    /// or nullopt with the reason in `why` (absolute, outside the folder, not .json).
    std::optional<std::string> Key(std::string_view path, std::string& why) const;

    ContentFile& Entry(const std::string& key);

    /// Reads and parses the file once. False when it is missing or malformed or of no known
    /// kind (the latter two leave their error in the entry).
    bool Parse(ContentFile& file);

    /// Builds a parsed template or asset file once; the entry's state tells how it went.
    void Load(ContentFile& file);

    /// Builds a scene file into the template scene and removes it again, for validation.
    /// Returns whether it built cleanly; errors go to the store's list. When it did, `inspect`
    /// (if any) sees its root objects before they are removed.
    bool ValidateScene(ContentFile& file, const SceneInspector& inspect = nullptr);

    /// Resolves "file.json#id" or "file.json" in another file, loading it. Errors (missing
    /// file or id, a scene file, a reference cycle) are added to `sink` at `path`; a file that
    /// failed on its own fails the lookup without another error.
    RefLookup FindExternal(const std::string& ref, const std::string& path, ErrorSink& sink);

    /// Forgets `changed` and every loaded file that references one of them, directly or through
    /// others, so that each is read again: a template is built anew on its next use (the old
    /// copy stays in the template scene for whatever still names it), a data asset is read
    /// again at once into the same object (what names it sees the new values; its `OnLoaded`
    /// does not run again). Returns the files forgotten, sorted; new errors go to
    /// `allErrors`.
    std::vector<std::string> Reload(const std::vector<std::string>& changed);

    /// Whether `key` is a data asset file that has been loaded.
    bool IsLoadedAsset(std::string_view key) const {
        auto it = files.find(key);
        return it != files.end() && it->second.kind == FileKind::Asset &&
               it->second.state == FileState::Loaded;
    }

    /// Where a template object or component is written, or nullptr.
    const ContentOrigin* OriginOf(const Object& o) const {
        for (const auto& [key, f] : files)
            if (auto it = f.origins.find(&o); it != f.origins.end()) return &it->second;
        return nullptr;
    }

    /// The file a template object was built from ("" when none is).
    std::string FileOfTemplate(const SceneObject& object) const;

    /// Where a file's own errors go.
    ErrorSink SinkFor(ContentFile& file) { return ErrorSink(file.key, file.errors, allErrors); }

    /// How `current` came to be built: "scenes/Main.json -> templates/a.json -> templates/b.json",
    /// the files being built now, outermost first, ending with `current` (the middle of a
    /// long chain left out).
    std::string LoadingChain(const std::string& current) const;
    /// Objects held by the templates loaded so far and those being built now.
    std::size_t TemplateObjects() const { return templateObjects; }
    /// A template being built made `n` more objects (negative: a failed one's are gone again).
    void CountTemplateObjects(std::ptrdiff_t n) { templateObjects += static_cast<std::size_t>(n); }

    /// Every error found so far, in the order found.
    std::vector<ContentError> allErrors;
    /// Objects built per frame when a scene loads over several frames.
    std::size_t objectsPerSlice = 8;

private:
    /// Where file `key` leads when it is a link (or lies under one) whose target is outside
    /// the content folder; "" otherwise.
    std::string LinkOutside(const std::string& key) const;
    void LoadTemplate(ContentFile& file);
    /// `announce`: run the new asset's `OnLoaded` (not for one read again in place).
    void LoadAsset(ContentFile& file, bool announce = true);
    /// Reads an asset file again into its existing asset; false (errors added) when it fails.
    bool ReloadAssetInPlace(ContentFile& file);
    std::string CycleText(const std::string& key) const;

    World& world;
    const ClassRegistry& registry;
    std::filesystem::path dir;
    std::map<std::string, ContentFile, std::less<>> files;
    std::vector<std::string> loading;  ///< files being built, outermost first
    std::size_t templateObjects = 0;
    /// For each file, the files whose building referenced it (what a reload of it affects).
    std::map<std::string, std::set<std::string>, std::less<>> usedBy;
};

/// Splits "file.json#id" into its file and id parts ("" when there is no '#').
std::pair<std::string_view, std::string_view> SplitRef(std::string_view ref, bool& hasId);

}  // namespace kiln::detail
