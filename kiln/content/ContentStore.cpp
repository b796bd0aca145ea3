/*
 * Gives a World its content from a folder of JSON files: objects found by reference, files loaded
 * ahead, scenes built or inspected, and a check of the whole folder. The parsed files, what was
 * loaded and the list of all errors live in one shared ContentFiles. Preloading and checking a
 * file take the same path: a name becomes a key, the key an entry, the entry is parsed, and its
 * kind decides between loading it and validating it as a scene. The constructor also gives the
 * World a factory for scene builders, which the destructor takes back.
 */
#include "kiln/content/ContentStore.h"

#include "kiln/content/detail/ContentFiles.h"
#include "kiln/content/detail/FieldReader.h"
#include "kiln/content/detail/SceneFileBuilder.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace kiln {
namespace {

/// References asked for by code: always in a file.
class ExternalRefs final : public detail::RefSource {
public:
    // Both references are borrowed, so the files and the sink must outlive this object; Find below
    // makes all three for a single call.
    ExternalRefs(detail::ContentFiles& from, detail::ErrorSink& sink) : files(from), errors(sink) {}
    detail::RefLookup Find(const std::string& ref, const std::string& path) override {
        return files.FindExternal(ref, path, errors);
    }

private:
    detail::ContentFiles& files;
    detail::ErrorSink& errors;
};

/// Adds the key of every .json file below `folder` to `keys`. A folder that can't be listed is
/// an error of its own (its files would otherwise go unchecked without a word). Links to
/// folders are not followed, as the game never looks up a file through a listing.
void ListJsonFiles(const std::filesystem::path& root, const std::filesystem::path& folder,
                   std::vector<std::string>& keys, detail::ContentFiles& files) {
    namespace fs = std::filesystem;
    auto cantList = [&](const fs::path& what, const std::error_code& ec) {
        // The root relative to itself is ".", which is reported as it is; a folder below it gets a
        // slash, as in "scenes/", so it can't be taken for a file.
        std::string key = what.lexically_relative(root).generic_string();
        std::vector<ContentError> scratch;
        detail::ErrorSink(key == "." ? std::string(".") : key + "/", scratch, files.allErrors)
            .Add("", fmt::format("the folder can't be listed ({}): its files are not checked", ec.message()));
    };
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return cantList(folder, ec);
    std::vector<fs::path> folders;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // The link itself is looked at, not what it points to. A link to a folder is therefore not
        // a directory here, and a link back to a parent can't make the recursion endless.
        const fs::file_status status = it->symlink_status(typeError);
        if (typeError && it->path().extension() != ".json")
            cantList(it->path(), typeError);  // what it is can't be told: it may be a folder
        else if (fs::is_directory(status))
            folders.push_back(it->path());
        // Not only regular files: a FIFO or a device link named .json is reported, not skipped.
        else if (it->path().extension() == ".json")
            keys.push_back(it->path().lexically_relative(root).generic_string());
    }
    // An iterator that fails to advance becomes the end iterator, so the loop stops quietly and
    // the error is left in ec. The files seen before it keep their keys.
    if (ec) cantList(folder, ec);
    for (const fs::path& sub : folders) ListJsonFiles(root, sub, keys, files);
}

}  // namespace

ContentStore::ContentStore(World& into, const ClassRegistry& registry, std::filesystem::path contentDir)
    : world(into), files(std::make_shared<detail::ContentFiles>(into, registry, std::move(contentDir))) {
    // The factory and the builders hold the files weakly, so neither keeps them alive once the
    // store is gone; the factory then gives no builder.
    std::weak_ptr<detail::ContentFiles> weak = files;
    world.SetSceneBuilderFactory([weak](std::string_view name) -> std::unique_ptr<SceneBuilder> {
        auto f = weak.lock();
        if (!f) return nullptr;
        std::string why;
        // The name is checked through the key before the disk is touched; an unusable name leaves
        // its reason in `why`.
        auto key = f->Key(ScenePath(name), why);
        if (!key) {
            Log::Error("Scene '{}' can't be loaded: its file {} is {}", name, ScenePath(name), why);
            return nullptr;
        }
        std::error_code ec;
        auto status = std::filesystem::status(f->Dir() / *key, ec);
        if (!std::filesystem::exists(status)) {
            Log::Error("Scene '{}' has no file {} in {}", name, *key, f->Dir().string());
            return nullptr;
        }
        // The status follows links, so a link to a regular file passes, while a folder or a FIFO
        // with the right name is turned down before a builder exists.
        if (!std::filesystem::is_regular_file(status)) {
            Log::Error("Scene '{}' can't be loaded: {} in {} is not a regular file", name, *key,
                       f->Dir().string());
            return nullptr;
        }
        return std::make_unique<detail::SceneFileBuilder>(weak, *key);
    });
}

// The World is used here, so it must outlive the store.
ContentStore::~ContentStore() {
    world.SetSceneBuilderFactory(nullptr);
}

const std::filesystem::path& ContentStore::ContentDir() const {
    return files->Dir();
}

// The shared list itself, not a copy: errors found by later calls show up in it.
const std::vector<ContentError>& ContentStore::Errors() const {
    return files->allErrors;
}

// A size of 0 is raised to 1, so a slice is never empty.
void ContentStore::SetObjectsPerSlice(std::size_t n) {
    files->objectsPerSlice = std::max<std::size_t>(n, 1);
}

// "kitchen" gives "scenes/kitchen.json". The name is not checked here; callers pass the result
// through Key.
std::string ContentStore::ScenePath(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}

// Wraps the reference in a JSON string and has the field reader resolve it, with the type test and
// class name passed along. The key worked out first serves just to file errors under the right
// name; when there is none, they go under the reference as given. The result stays null unless the
// reader sets it.
Object* ContentStore::Find(std::string_view ref, bool (*accepts)(const Object*), const char* className) {
    bool hasId = false;
    std::string why;
    auto key = files->Key(detail::SplitRef(ref, hasId).first, why);
    std::vector<ContentError> scratch;
    detail::ErrorSink sink(key ? *key : std::string(ref), scratch, files->allErrors);
    ExternalRefs refs(*files, sink);
    detail::FieldReader reader(sink, files->Registry(), refs);
    Object* out = nullptr;
    reader.ReadReference(detail::Json(std::string(ref)), "", accepts, className, out);
    return out;
}

SceneObject* ContentStore::Template(std::string_view ref) {
    return Template<SceneObject>(ref);
}

// True when the file ends up loaded. A bad key, a missing file and a scene file each get their
// error here; for any other parse failure this just returns false.
bool ContentStore::Preload(std::string_view file) {
    std::string why;
    auto key = files->Key(file, why);
    std::vector<ContentError> scratch;
    detail::ErrorSink sink(key ? *key : std::string(file), scratch, files->allErrors);
    if (!key) {
        sink.Add("", "can't load it: " + why);
        return false;
    }
    detail::ContentFile& entry = files->Entry(*key);
    if (!files->Parse(entry)) {
        if (entry.state == detail::FileState::Missing) sink.Add("", "no such file in the content folder");
        return false;
    }
    if (entry.kind == detail::FileKind::Scene) {
        sink.Add("", "a scene file is built when the scene loads: it can't be preloaded");
        return false;
    }
    // Load's outcome is read from the entry's state, so this reference must stay valid while other
    // files are pulled in.
    files->Load(entry);
    return entry.state == detail::FileState::Loaded;
}

// Takes the same steps as Preload but accepts just scene files, and hands the callback to the
// validation instead of loading anything through Load.
bool ContentStore::InspectScene(std::string_view name,
                                const std::function<void(const std::vector<SceneObject*>& roots)>& inspect) {
    std::string why;
    std::string path = ScenePath(name);
    auto key = files->Key(path, why);
    std::vector<ContentError> scratch;
    detail::ErrorSink sink(key ? *key : path, scratch, files->allErrors);
    if (!key) {
        sink.Add("", "can't load scene " + detail::Quoted(name) + ": " + why);
        return false;
    }
    detail::ContentFile& entry = files->Entry(*key);
    if (!files->Parse(entry)) {
        if (entry.state == detail::FileState::Missing)
            sink.Add("", "scene " + detail::Quoted(name) + " has no file in the content folder");
        return false;
    }
    if (entry.kind != detail::FileKind::Scene) {
        sink.Add("", "scene " + detail::Quoted(name) + " is not in a scene file");
        return false;
    }
    return files->ValidateScene(entry, inspect);
}

std::vector<std::string> ContentStore::Reload(const std::vector<std::string>& changed) {
    return files->Reload(changed);
}

std::string ContentStore::FileOf(const SceneObject& templateObject) const {
    return files->FileOfTemplate(templateObject);
}

std::optional<ContentOrigin> ContentStore::OriginOf(const Object& templatePart) const {
    // Copied out, so the caller holds no pointer into the shared files; an object without a known
    // origin gives an empty optional.
    if (const ContentOrigin* o = files->OriginOf(templatePart)) return *o;
    return std::nullopt;
}

bool ContentStore::IsLoadedAsset(std::string_view file) const {
    return files->IsLoadedAsset(file);
}

// Returns the errors of this check, while the shared list keeps them along with the earlier ones.
// A missing folder gives a single error and ends the check.
std::vector<ContentError> ContentStore::ValidateAll(bool stopAtFirstBrokenFile) {
    std::vector<ContentError> out;
    const std::filesystem::path& dir = files->Dir();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::vector<ContentError> scratch;
        detail::ErrorSink(dir.string(), scratch, files->allErrors)
            .Add("", "the content folder doesn't exist");
        return scratch;
    }
    std::vector<std::string> keys;
    // Listing reports into the shared list, so the count before it marks where its errors begin.
    const std::size_t listingErrors = files->allErrors.size();
    ListJsonFiles(dir, dir, keys, *files);
    out.insert(out.end(), files->allErrors.begin() + static_cast<std::ptrdiff_t>(listingErrors),
               files->allErrors.end());
    // Directory listings come in no fixed order; sorting makes the report, and the file that stops
    // an early end, the same from run to run.
    std::sort(keys.begin(), keys.end());

    // Each error is listed once: the errors found while a file is checked (its own and those
    // of files it pulled in), or the errors a file already had when it was loaded earlier.
    std::set<std::string> listed;
    for (const std::string& key : keys) {
        // With 5 errors before a.json and 8 after, entries 5 to 7 are copied, and the files they
        // name count as listed. If one of them is b.json, its stored errors are not repeated when
        // its own turn comes.
        std::size_t before = files->allErrors.size(), listedBefore = out.size();
        detail::ContentFile& entry = files->Entry(key);
        if (files->Parse(entry)) {
            if (entry.kind == detail::FileKind::Scene)
                files->ValidateScene(entry);
            else
                files->Load(entry);
        }
        for (std::size_t i = before; i < files->allErrors.size(); ++i) {
            out.push_back(files->allErrors[i]);
            listed.insert(files->allErrors[i].file);
        }
        // Reached with errors when the file had failed before this call, so checking it again
        // added nothing to the shared list.
        if (!listed.contains(key) && !entry.errors.empty()) {
            out.insert(out.end(), entry.errors.begin(), entry.errors.end());
            listed.insert(key);
        }
        // Compares against the count at the start of this file, so errors from listing the folders
        // don't stop the check by themselves.
        if (stopAtFirstBrokenFile && out.size() > listedBefore) break;
    }
    return out;
}

}  // namespace kiln
