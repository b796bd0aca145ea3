/*
 * Turns JSON files of a content folder into templates and data assets, and resolves references
 * between them. Key gives a path one spelling, Entry holds one record per key, and Parse and Load
 * move that record from NotRead through Parsed and Loading to Loaded or Failed, or stop it at
 * Missing or Malformed. Building a file can call FindExternal, which loads the file it names, so
 * loads nest. The loading stack records that nesting for cycle errors, the depth limit and usedBy,
 * and Reload follows usedBy backwards to find what a change affects.
 */
#include "kiln/content/detail/ContentFiles.h"

#include "kiln/content/detail/FieldList.h"
#include "kiln/content/detail/FieldReader.h"
#include "kiln/content/detail/ObjectFileBuilder.h"
#include "kiln/core/FileRead.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <fmt/format.h>

namespace kiln::detail {
namespace {

/// References of a data asset file: other files only, or the asset itself.
class AssetRefs final : public RefSource {
public:
    AssetRefs(ContentFiles& all, ContentFile& of, ErrorSink& sink) : files(all), file(of), errors(sink) {}

    // Accepts the asset's own file name or a reference into another file. A bare "#id" is refused
    // because a data asset has no ids inside it.
    RefLookup Find(const std::string& ref, const std::string& path) override {
        bool hasId = false;
        auto [filePart, id] = SplitRef(ref, hasId);
        if (filePart.empty()) {
            errors.Add(path, fmt::format("{} names an id, but data asset files have no ids: name a file, "
                                         "\"file.json\" or \"file.json#id\"",
                                         Quoted(ref)));
            return {};
        }
        std::string why;
        auto key = files.Key(filePart, why);
        // The asset's own file is in state Loading here, so FindExternal would call it a cycle.
        // LoadAsset stores file.asset before reading the fields, which is why the pointer can be
        // given out already. A name that Key refused falls through to FindExternal, which reports
        // the reason.
        if (key && *key == file.key && !hasId) return {file.asset.get(), true};
        return files.FindExternal(ref, path, errors);
    }

private:
    ContentFiles& files;
    ContentFile& file;
    ErrorSink& errors;
};

}  // namespace

// Both parts are views into ref, so ref must outlive them. The split is at the first '#':
// "a.json#b#c" gives "a.json" and "b#c". hasId tells "a.json#", whose id is empty, from "a.json",
// which has none.
std::pair<std::string_view, std::string_view> SplitRef(std::string_view ref, bool& hasId) {
    auto hash = ref.find('#');
    hasId = hash != std::string_view::npos;
    if (!hasId) return {ref, {}};
    return {ref.substr(0, hash), ref.substr(hash + 1)};
}

ContentFiles::ContentFiles(World& into, const ClassRegistry& classes, std::filesystem::path folder)
    : world(into), registry(classes), dir(std::move(folder)) {}

// Works on the text alone and does not touch the disk; links are checked later by LinkOutside. Two
// spellings of one path must give the same key, or the file would get two entries and be built
// twice.
std::optional<std::string> ContentFiles::Key(std::string_view text, std::string& why) const {
    if (text.empty()) {
        why = "an empty file name";
        return std::nullopt;
    }
    // The system would read a name only up to a NUL, so "a.txt\0.json" would open "a.txt".
    if (text.find('\0') != std::string_view::npos) {
        why = "a file name with a NUL character in it";
        return std::nullopt;
    }
    std::filesystem::path p(text);
    if (p.is_absolute()) {
        why = "an absolute path: paths are relative to the content folder";
        return std::nullopt;
    }
    p = p.lexically_normal();
    // In normal form a relative path can keep ".." only at its front, so testing the first part is
    // enough: "a/../b.json" becomes "b.json" and passes, "a/../../b.json" becomes "../b.json" and
    // is refused.
    if (p.empty() || *p.begin() == "..") {
        why = "a path outside the content folder";
        return std::nullopt;
    }
    if (p.extension() != ".json") {
        why = "not a .json file";
        return std::nullopt;
    }
    // The generic form uses forward slashes on every platform, so keys compare equal wherever they
    // were written.
    return p.generic_string();
}

// Creates the entry in state NotRead if it is new. Callers hold the returned reference while
// nested loads add more entries, which works because inserting into a std::map leaves its other
// elements in place.
ContentFile& ContentFiles::Entry(const std::string& key) {
    auto it = files.find(key);
    if (it == files.end()) {
        it = files.emplace(key, ContentFile{}).first;
        it->second.key = key;
    }
    return it->second;
}

std::string ContentFiles::LinkOutside(const std::string& key) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Only a name that is a link (or lies under one) can lead anywhere else.
    fs::path at = dir;
    bool linked = false;
    for (const fs::path& part : fs::path(key)) {
        at /= part;
        // symlink_status looks at the name itself and does not follow it, so a linked folder
        // anywhere along the key is noticed, not just a linked file.
        linked = linked || fs::is_symlink(fs::symlink_status(at, ec));
    }
    if (!linked) return {};
    // Both paths are resolved the same way before they are compared, so a content folder that is
    // itself reached through a link still counts as the root.
    const fs::path target = fs::weakly_canonical(dir / key, ec);
    if (ec) return {};  // reading it gives the reason
    const fs::path root = fs::weakly_canonical(dir, ec);
    if (ec) return {};
    const fs::path inside = target.lexically_relative(root);
    // With root /c, the target /c/x/a.json gives "x/a.json" and is inside, while /d/a.json gives
    // "../d/a.json" and is outside. An empty result means no relative path exists, which also
    // counts as outside.
    if (!inside.empty() && *inside.begin() != ".." && !inside.is_absolute()) return {};
    return target.string();
}

// Reads the disk only in state NotRead; later calls answer from the stored state. True means the
// file was readable, not that it was built: Loading, Loaded and Failed also return true, so
// callers must look at the state as well.
bool ContentFiles::Parse(ContentFile& file) {
    if (file.state == FileState::NotRead) {
        // A link that leads out of the content folder is not followed: content is the folder's.
        if (std::string outside = LinkOutside(file.key); !outside.empty()) {
            SinkFor(file).Add("",
                              fmt::format("the file is a link that leads out of the content folder (to {}): "
                                          "content files are read inside it only",
                                          Quoted(outside)));
            file.state = FileState::Malformed;
            return false;
        }
        FileRead read = ReadWholeFile(dir / file.key, maxContentFileBytes);
        std::error_code ec;
        // A directory with a .json name counts as missing. No error is added here, because
        // FindExternal reports a missing file at the reference that names it.
        if (read.status == FileRead::Status::Missing || std::filesystem::is_directory(dir / file.key, ec)) {
            file.state = FileState::Missing;
            return false;
        }
        ErrorSink sink = SinkFor(file);
        if (read.status == FileRead::Status::Refused) {
            sink.Add("", "the file " + read.problem);
            file.state = FileState::Malformed;
            return false;
        }
        JsonParse parsed = ParseJson(read.text);
        if (!parsed.ok) {
            sink.Add(parsed.path, parsed.message);
            file.state = FileState::Malformed;
            return false;
        }
        const Json& d = parsed.document;
        int kinds = 0;
        if (d.is_object()) {
            if (d.contains("scene")) file.kind = FileKind::Scene, ++kinds;
            if (d.contains("template")) file.kind = FileKind::Template, ++kinds;
            if (d.contains("asset")) file.kind = FileKind::Asset, ++kinds;
        }
        // Exactly one of the three keys must be present. With two, kind holds whichever was tested
        // last, so it is set back to Unknown below.
        if (kinds != 1) {
            sink.Add(
                "", fmt::format("expected an object with one of \"scene\", \"template\" or \"asset\", got {}",
                                d.is_object() && kinds > 1 ? "several of them" : Describe(d)));
            file.kind = FileKind::Unknown;
            file.state = FileState::Malformed;
            return false;
        }
        file.document = std::make_shared<const Json>(std::move(parsed.document));
        file.state = FileState::Parsed;
    }
    return file.state != FileState::Missing && file.state != FileState::Malformed;
}

// Acts only on state Parsed, so a file is built once and a failed one is not tried again until
// Reload resets it. A scene stays Parsed, since neither branch takes it.
void ContentFiles::Load(ContentFile& file) {
    if (!Parse(file) || file.state != FileState::Parsed) return;
    if (file.kind == FileKind::Template) LoadTemplate(file);
    if (file.kind == FileKind::Asset) LoadAsset(file);
}

void ContentFiles::LoadTemplate(ContentFile& file) {
    // The state and the stack entry are set before building, so a reference that leads back to
    // this file is reported as a cycle instead of recursing without end. The entry must be popped
    // on the way out.
    file.state = FileState::Loading;
    loading.push_back(file.key);
    ErrorSink sink = SinkFor(file);
    // This copy of the pointer keeps the JSON alive for the builder, whatever happens to
    // file.document.
    std::shared_ptr<const Json> doc = file.document;
    ObjectFileBuilder builder(*this, file, *doc, world.TemplateScene(), sink);
    builder.BuildAll();
    loading.pop_back();
    if (builder.Failed() || sink.Count() > 0) {
        builder.DestroyAll();
        // Takes the destroyed objects off the store's total again, so a failed template does not
        // use up the limit.
        CountTemplateObjects(-static_cast<std::ptrdiff_t>(builder.Built()));
        file.state = FileState::Failed;
        return;
    }
    file.root = Ref<SceneObject>(builder.Root());
    file.ids = builder.Ids();
    file.origins = builder.Origins();
    // Kept so that Reload can subtract the same number when the template is forgotten.
    file.objectCount = builder.Built();
    file.document.reset();
    file.state = FileState::Loaded;
}

// Goes on after an error where it can, so one pass reports several problems, then decides at the
// end: any error or failed read leaves the entry Failed with no asset.
void ContentFiles::LoadAsset(ContentFile& file, bool announce) {
    file.state = FileState::Loading;
    loading.push_back(file.key);
    ErrorSink sink = SinkFor(file);
    std::shared_ptr<const Json> doc = file.document;
    const Json& d = *doc;
    bool ok = true;
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "asset" && it.key() != "fields") {
            sink.Add(PointerStep(it.key()),
                     fmt::format("unknown key {} of a data asset file (expected \"asset\", "
                                 "\"fields\")",
                                 Quoted(it.key())));
            ok = false;
        }
    // The key is sure to exist: Parse gives a file the kind Asset only when it contains "asset".
    const Json& cls = d["asset"];
    std::shared_ptr<Asset> asset;
    if (!cls.is_string()) {
        sink.Add("/asset", fmt::format("expected the asset's class name, got {}", Describe(cls)));
    } else {
        const std::string& name = cls.get_ref<const std::string&>();
        // Has is asked before Kind. A base class is reported as unknown, like a name that was not
        // registered.
        if (!registry.Has(name) || registry.Kind(name) == ClassKind::Base) {
            sink.Add("/asset", fmt::format("unknown asset class {}", Quoted(name)));
        } else if (registry.Kind(name) != ClassKind::Asset) {
            sink.Add("/asset", fmt::format("{} is a component class, expected an asset class", Quoted(name)));
        } else {
            asset = std::dynamic_pointer_cast<Asset>(registry.Create(name));
        }
    }
    auto fields = d.find("fields");
    bool checkWhole = true;
    if (asset) {
        // The asset is named after its file without folder or extension: "bricks/a.json" gives
        // "a".
        asset->SetName(std::filesystem::path(file.key).stem().string());
        file.asset = asset;  // so the asset can name itself
        if (fields != d.end()) {
            if (!fields->is_object()) {
                sink.Add("/fields",
                         fmt::format("expected an object of field values, got {}", Describe(*fields)));
                ok = false;
            } else {
                AssetRefs refs(*this, file, sink);
                FieldReader reader(sink, registry, refs);
                // Comparing counts tells a read that failed with an error of its own from one that
                // failed silently, as when a referenced file has already reported its own problem.
                const std::size_t before = sink.Count();
                const bool read = reader.ReadFields(*fields, *asset, "/fields");
                ok = read && ok;
                // As for components: a failed reference alone leaves the asset's own check.
                checkWhole = read || sink.Count() == before;
            }
        }
        if (asset && checkWhole && sink.Count() == 0) {
            if (std::string problem = asset->FieldProblem(); !problem.empty()) {
                sink.Add("/fields", problem);
                ok = false;
            }
        }
    }
    loading.pop_back();
    if (!asset || !ok || sink.Count() > 0) {
        file.asset.reset();
        file.state = FileState::Failed;
        return;
    }
    file.document.reset();
    file.state = FileState::Loaded;
    // Runs last, so the asset's OnLoaded finds its entry Loaded and the loading stack already
    // popped.
    if (announce) asset->OnLoaded();
}

bool ContentFiles::ValidateScene(ContentFile& file, const SceneInspector& inspect) {
    if (!Parse(file) || file.kind != FileKind::Scene) return false;
    // Build errors go into this local list and the store's list, not into file.errors, so checking
    // a scene again does not pile them up in its entry.
    std::vector<ContentError> own;
    ErrorSink sink(file.key, own, allErrors);
    std::shared_ptr<const Json> doc = file.document;
    ObjectFileBuilder builder(*this, file, *doc, world.TemplateScene(), sink);
    builder.BuildAll();
    bool ok = !builder.Failed() && sink.Count() == 0;
    // The roots exist only until DestroyAll below, so the inspector must not hold on to them.
    if (ok && inspect) inspect(builder.Roots());
    builder.DestroyAll();
    return ok;
}

std::string ContentFiles::LoadingChain(const std::string& current) const {
    std::vector<std::string_view> chain(loading.begin(), loading.end());
    // current is added only when it is not already the innermost file being loaded.
    if (chain.empty() || chain.back() != current) chain.push_back(current);
    // A long chain shows its ends: where it began and the files that went past the limit.
    constexpr std::size_t shownAtEachEnd = 4;
    std::string text;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (chain.size() > 2 * shownAtEachEnd + 1 && i == shownAtEachEnd) {
            text += fmt::format(" -> ({} files more)", chain.size() - 2 * shownAtEachEnd);
            // Jumps to just before the last four; the loop's increment does the rest. With 12
            // files, numbers 0 to 3 are shown, then "(4 files more)", then 8 to 11. Up to 9 files
            // are shown in full.
            i = chain.size() - shownAtEachEnd - 1;
            continue;
        }
        text += fmt::format("{}{}", i ? " -> " : "", chain[i]);
    }
    return text;
}

std::vector<std::string> ContentFiles::Reload(const std::vector<std::string>& changed) {
    std::set<std::string> affected;
    std::vector<std::string> queue(changed.begin(), changed.end());
    while (!queue.empty()) {
        std::string key = std::move(queue.back());
        queue.pop_back();
        // The set doubles as the visited mark, so a file reached by several routes is expanded
        // once and the walk ends even if usedBy holds a loop.
        if (!affected.insert(key).second) continue;
        if (auto users = usedBy.find(key); users != usedBy.end())
            queue.insert(queue.end(), users->second.begin(), users->second.end());
    }
    std::vector<ContentFile*> assets;
    for (const std::string& key : affected) {
        auto it = files.find(key);
        // A changed file that was not asked for yet has nothing to forget, but it still appears in
        // the returned list.
        if (it == files.end()) continue;
        ContentFile& f = it->second;
        // A loaded asset is set aside for the second pass; other files are reset here and wait for
        // their next use.
        if (f.asset && f.state == FileState::Loaded) {
            assets.push_back(&f);
            continue;
        }
        // The old template tree stays where it is: live copies' references to it stay good.
        // It no longer counts against the templates' limit, which is about one content's size.
        CountTemplateObjects(-static_cast<std::ptrdiff_t>(f.objectCount));
        // Zeroed so that another Reload before the next build does not subtract the same objects
        // twice.
        f.objectCount = 0;
        f.root = nullptr;
        f.ids.clear();
        f.origins.clear();
        f.document.reset();
        f.errors.clear();
        f.kind = FileKind::Unknown;
        f.state = FileState::NotRead;
    }
    // Assets are read again after every template is forgotten, so their references name the
    // new templates.
    for (ContentFile* f : assets) {
        f->errors.clear();
        f->document.reset();
        f->state = FileState::NotRead;
    }
    for (ContentFile* f : assets)
        if (f->state == FileState::NotRead) ReloadAssetInPlace(*f);
    return {affected.begin(), affected.end()};
}

// On failure the entry gets its old asset back, with its old values, and is marked Failed.
bool ContentFiles::ReloadAssetInPlace(ContentFile& file) {
    std::shared_ptr<Asset> kept = file.asset;
    file.asset.reset();
    if (!Parse(file) || file.kind != FileKind::Asset) {
        // State Parsed here means the file was read but is now of another kind; a malformed file
        // has already added its own error.
        if (file.state == FileState::Parsed) SinkFor(file).Add("", "the file is no longer a data asset");
        file.asset = kept;  // what names it keeps the values it had
        file.state = FileState::Failed;
        return false;
    }
    // Built as a new asset (so fields the file no longer gives take their defaults), then its
    // field values are handed to the asset that live objects name. References of the new
    // values to the asset itself are pointed at the kept one.
    LoadAsset(file, false);
    // The class must be unchanged because the copy below pairs fields by position, which holds
    // only when both objects reflect the same list.
    if (file.state != FileState::Loaded || !file.asset || file.asset->ClassName() != kept->ClassName()) {
        if (file.state == FileState::Loaded)
            SinkFor(file).Add("/asset",
                              fmt::format("the asset's class changed from {} to {}: restart the game "
                                          "to use it",
                                          Quoted(kept->ClassName()), Quoted(file.asset->ClassName())));
        file.asset = kept;
        file.state = FileState::Failed;
        return false;
    }
    std::vector<FieldEntry> from, to;
    FieldRecorder recordFrom(from), recordTo(to);
    file.asset->Reflect(recordFrom);
    kept->Reflect(recordTo);
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        to[i].type->assign(to[i].value, from[i].value);
        if (to[i].type->kind == FieldKind::Ref && to[i].type->refGet(to[i].value) == file.asset.get())
            to[i].type->refSet(to[i].value, kept.get());
    }
    // Drops the entry's hold on the newly built asset, which served only to carry the values over.
    file.asset = kept;
    return true;
}

// Climbs to the topmost parent and looks for the entry with that root. A template tree that Reload
// has forgotten gives "", because its entry no longer names it.
std::string ContentFiles::FileOfTemplate(const SceneObject& object) const {
    const SceneObject* root = &object;
    while (const Transform* parent = root->GetTransform().Parent()) root = &parent->Owner();
    for (const auto& [key, f] : files)
        if (f.root.Get() == root) return key;
    return {};
}

// Leaves out the files that led up to the loop: with a, b and c loading and a reference back to b,
// the text is "b -> c -> b".
std::string ContentFiles::CycleText(const std::string& key) const {
    std::string text;
    bool in = false;
    for (const std::string& k : loading) {
        in = in || k == key;
        if (in) text += k + " -> ";
    }
    return text + key;
}

// A null result may come without an error at path, when the target failed on its own and has its
// error in its own entry.
RefLookup ContentFiles::FindExternal(const std::string& ref, const std::string& path, ErrorSink& sink) {
    bool hasId = false;
    auto [filePart, id] = SplitRef(ref, hasId);
    std::string why;
    auto key = Key(filePart, why);
    if (!key) {
        sink.Add(path, fmt::format("can't read reference {}: {}", Quoted(ref), why));
        return {};
    }
    ContentFile& target = Entry(*key);
    if (!Parse(target)) {
        if (target.state == FileState::Missing)
            sink.Add(path, fmt::format("{} names a file that isn't in the content folder", Quoted(ref)));
        return {};  // a malformed file has its own error
    }
    if (target.kind == FileKind::Scene) {
        sink.Add(path,
                 fmt::format("{} is in a scene file: scenes are built when they load, so only templates "
                             "and data assets can be referenced from other files",
                             Quoted(ref)));
        return {};
    }
    // Must be tested before Load, which does nothing for a file in state Loading.
    if (target.state == FileState::Loading) {
        sink.Add(path, fmt::format("reference cycle: {}", CycleText(*key)));
        return {};
    }
    // Recorded before the target is built, so a target whose build fails is still tied to the file
    // that names it. With nothing loading there is no user to record.
    if (!loading.empty() && loading.back() != *key) usedBy[*key].insert(loading.back());
    // The limit matters only for a file that still has to be built, since one already loaded adds
    // no nesting. With 64 files loading, the next would be the 65th.
    if (target.state == FileState::Parsed && loading.size() >= maxLoadingDepth) {
        sink.Add(path,
                 fmt::format("{} would be the {}th file loaded, each named by the one before, past the "
                             "limit of {} (loading {})",
                             Quoted(ref), loading.size() + 1, maxLoadingDepth, LoadingChain(sink.File())));
        return {};
    }
    Load(target);
    if (target.state != FileState::Loaded) return {};
    if (target.kind == FileKind::Asset) {
        if (hasId) {
            sink.Add(path,
                     fmt::format("{} names an id, but data asset files have no ids: name the file alone",
                                 Quoted(ref)));
            return {};
        }
        // The entry keeps ownership of the asset; the lookup hands out a plain pointer.
        return {target.asset.get(), true};
    }
    if (!hasId) {
        // The template's objects live in the World's template scene and can be destroyed there, so
        // the Ref is checked on each lookup, here and for ids below.
        if (SceneObject* root = target.root.Get()) return {root, true};
        sink.Add(path, fmt::format("{} names a template whose root has been destroyed", Quoted(ref)));
        return {};
    }
    auto it = target.ids.find(std::string(id));
    if (it == target.ids.end()) {
        sink.Add(path, fmt::format("no object or component with id {} in {}", Quoted(id), *key));
        return {};
    }
    if (Object* o = it->second.Get()) return {o, true};
    sink.Add(path, fmt::format("{} names a template object that has been destroyed", Quoted(ref)));
    return {};
}

}  // namespace kiln::detail
