/*
 * Turns the parsed document of a scene or template file into live objects and components. Prepare
 * checks the structure and resolves parents, Create makes the objects, template copies and
 * components in file order, and Fill then reads component fields and applies overrides. The passes
 * share the entries, one for each listed object, and the ids map, which Find uses to resolve
 * references into this file. Problems go to the error sink with a JSON pointer, and work goes on
 * where it can, so one load reports many of them. Ids that couldn't be built are kept in broken,
 * so that references to them stay quiet.
 */
#include "kiln/content/detail/ObjectFileBuilder.h"

#include "kiln/content/detail/TreeCopy.h"
#include "kiln/core/Scene.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <fmt/format.h>
#include <filesystem>

namespace kiln::detail {
namespace {

constexpr std::string_view objectKeys[] = {"id",        "name",       "parent",   "active",   "layer",
                                           "transform", "components", "template", "overrides"};
// Keys of a component that aren't fields of its class. Fill passes them to ReadFields one by one,
// so a key added here has to be added to that call too.
constexpr std::string_view componentReserved[] = {"class", "id", "enabled"};

bool IsObjectKey(std::string_view k) {
    for (auto o : objectKeys)
        if (o == k) return true;
    return false;
}

// Built from the same list that IsObjectKey tests, so the error message and the check can't
// disagree.
std::string ObjectKeysText() {
    std::string s;
    for (auto k : objectKeys) s += (s.empty() ? "" : ", ") + Quoted(k);
    return s;
}

/// Ids are plain names: '#' starts a reference and '/' separates a template copy's ids.
bool ValidId(const std::string& id) {
    return !id.empty() && id.find('#') == std::string::npos && id.find('/') == std::string::npos;
}

/// The objects of a tree, its root included.
std::size_t TreeSize(const SceneObject& root) {
    std::size_t n = 0;
    // An explicit stack instead of recursion, so a deep tree doesn't use up the call stack. A root
    // without children counts as 1.
    std::vector<const SceneObject*> open{&root};
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        ++n;
        for (auto& child : o->Children()) open.push_back(child.get());
    }
    return n;
}

}  // namespace

// The sink may already hold errors, so its count is noted at the start to tell this build's errors
// from earlier ones. The builder hands itself to the reader, which reads field values for it.
ObjectFileBuilder::ObjectFileBuilder(ContentFiles& from, const ContentFile& of, const Json& json, Scene& into,
                                     ErrorSink& sink)
    : files(from),
      file(of),
      document(json),
      target(into),
      errors(sink),
      reader(sink, from.Registry(), *this),
      errorsAtStart(sink.Count()),
      isTemplate(of.kind == FileKind::Template),
      staging(std::make_unique<Scene>(into.GetWorld(), "Building")) {}

// Defined here, where Scene is a complete type, because destroying the staging scene needs that.
ObjectFileBuilder::~ObjectFileBuilder() = default;

// Checks the whole document before anything is created, and returns false if the build can't go
// on. Create and Fill rely on these checks when they take class names and flags without testing
// their types again.
bool ObjectFileBuilder::Prepare() {
    const char* kindKey = isTemplate ? "template" : "scene";
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != kindKey && it.key() != "objects")
            errors.Add(PointerStep(it.key()),
                       fmt::format("unknown key {} of a {} file (expected {}, \"objects\")", Quoted(it.key()),
                                   kindKey, Quoted(kindKey)));
    const Json& name = document[kindKey];
    if (!name.is_string()) {
        errors.Add(PointerStep(kindKey),
                   fmt::format("expected the {}'s name, got {}", kindKey, Describe(name)));
    } else if (!isTemplate) {
        // The stem is the file name without folder and extension: a key such as
        // "levels/intro.json" needs the scene name "intro".
        std::string stem = std::filesystem::path(file.key).stem().string();
        if (name.get<std::string>() != stem)
            errors.Add("/scene", fmt::format("the scene is named {} but its file {}: scene files are named "
                                             "after their scene",
                                             Quoted(name.get<std::string>()), Quoted(file.key)));
    }
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        errors.Add("/objects", fmt::format("expected an array of objects, got {}",
                                           objects == document.end() ? "nothing" : Describe(*objects)));
        return false;
    }
    if (isTemplate && objects->empty()) errors.Add("/objects", "a template needs at least its root object");
    // Tested before the entries are allocated, so an oversized list is refused at little cost.
    // Each listed object makes at least one object, so the list's length is the least the file can
    // build.
    if (!Room(objects->size(), "/objects", fmt::format("its {} objects", objects->size()))) return false;

    entries.resize(objects->size());
    std::unordered_map<std::string, std::size_t> objectIds;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        // Points into the document's array, so that array mustn't change while the entries are in
        // use. All entries get their pointers before the first PrepareObject call, because its
        // parent check looks ahead at later ones.
        entries[i].json = &(*objects)[i];
        entries[i].path = "/objects" + PointerStep(i);
    }
    // The result of each call is ignored on purpose: the loop goes on, so that the errors of later
    // objects are reported too.
    for (std::size_t i = 0; i < objects->size(); ++i) PrepareObject(i, objectIds);
    return !Failed();
}

// Checks one listed object and fills in its id, its parent index and an empty slot for each
// component. objectIds holds only the objects up to this one, which forces parents to be listed
// before their children.
bool ObjectFileBuilder::PrepareObject(std::size_t i,
                                      std::unordered_map<std::string, std::size_t>& objectIds) {
    Entry& e = entries[i];
    const Json& o = *e.json;
    if (!o.is_object()) {
        errors.Add(e.path, fmt::format("expected an object, got {}", Describe(o)));
        return false;
    }
    bool ok = true;
    auto fail = [&](const std::string& at, std::string message) {
        errors.Add(e.path + at, std::move(message));
        ok = false;
    };
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!IsObjectKey(it.key()))
            fail(PointerStep(it.key()), fmt::format("unknown key {} of an object (expected {})",
                                                    Quoted(it.key()), ObjectKeysText()));

    // Records an id and returns it, or reports an error and returns an empty string. Object and
    // component ids share one set, so a component can't reuse the id of an object.
    auto declare = [&](const Json& idValue, const std::string& at) -> std::string {
        if (!idValue.is_string() || !ValidId(idValue.get<std::string>())) {
            fail(at, fmt::format("expected an id (a name without '#' or '/'), got {}", Describe(idValue)));
            return {};
        }
        std::string id = idValue.get<std::string>();
        if (!declared.insert(id).second) {
            fail(at, fmt::format("id {} is used twice in this file", Quoted(id)));
            return {};
        }
        return id;
    };
    if (auto id = o.find("id"); id != o.end()) {
        e.id = declare(*id, "/id");
        // Only object ids go in here, so a component's id isn't accepted as a parent. A duplicate
        // id came back empty and leaves the first owner in place.
        if (!e.id.empty()) objectIds[e.id] = i;
    }

    auto parent = o.find("parent");
    if (parent != o.end()) {
        if (!parent->is_string()) {
            fail("/parent", fmt::format("expected the parent's id, got {}", Describe(*parent)));
        } else {
            std::string pid = parent->get<std::string>();
            // Both "#body" and "body" name the same parent.
            if (!pid.empty() && pid[0] == '#') pid.erase(0, 1);
            auto found = objectIds.find(pid);
            // The object's own id is already in the map, so the second test keeps it from becoming
            // its own parent.
            if (found != objectIds.end() && found->second != i) {
                e.parent = static_cast<int>(found->second);
            } else {
                // Looks through the entries after this one only to choose the message: wrong
                // order, or no such id at all.
                bool later = false;
                for (std::size_t k = i + 1; k < entries.size() && !later; ++k) {
                    const Json& other = *entries[k].json;
                    later = other.is_object() && other.contains("id") && other["id"] == pid;
                }
                fail("/parent", later
                                    ? fmt::format("parent {} must be listed before its children", Quoted(pid))
                                    : fmt::format("no object with id {} in this file", Quoted(pid)));
            }
        }
    }
    // A template has exactly one root, its first object, which is what Root returns and what a
    // copy of the whole file starts from.
    if (isTemplate && i == 0 && parent != o.end())
        fail("/parent", "the first object is the template's root and has no parent");
    if (isTemplate && i > 0 && parent == o.end())
        fail("", "objects after the first need a \"parent\": a template is one tree under its first object");

    bool copy = o.contains("template");
    if (copy && !o["template"].is_string())
        fail("/template",
             fmt::format("expected the template to copy (\"file.json\" or \"file.json#id\"), got {}",
                         Describe(o["template"])));
    if (o.contains("overrides") && !copy)
        fail("/overrides", "\"overrides\" belong to a template copy (\"template\")");
    if (o.contains("overrides") && !o["overrides"].is_array())
        fail("/overrides",
             fmt::format("expected an array of component fields, got {}", Describe(o["overrides"])));
    if (auto t = o.find("transform"); t != o.end() && !t->is_object())
        fail("/transform",
             fmt::format("expected {{\"position\", \"rotation\", \"scale\"}}, got {}", Describe(*t)));

    if (auto comps = o.find("components"); comps != o.end()) {
        if (!comps->is_array()) {
            fail("/components", fmt::format("expected an array of components, got {}", Describe(*comps)));
        } else {
            // One slot for each listed component, null until Create attaches it. Fill and Origins
            // skip slots that stay null, and the index matches the position in the file.
            e.components.assign(comps->size(), nullptr);
            for (std::size_t j = 0; j < comps->size(); ++j) {
                const Json& c = (*comps)[j];
                std::string at = "/components" + PointerStep(j);
                if (!c.is_object()) {
                    fail(at, fmt::format("expected a component {{\"class\": ...}}, got {}", Describe(c)));
                    continue;
                }
                if (!c.contains("class") || !c["class"].is_string())
                    fail(at + "/class", fmt::format("expected the component's class name, got {}",
                                                    c.contains("class") ? Describe(c["class"]) : "nothing"));
                // The returned id isn't needed here: the call checks its form and reserves it, and
                // Create reads it again from the document.
                if (c.contains("id")) declare(c["id"], at + "/id");
                if (c.contains("enabled") && !c["enabled"].is_boolean())
                    fail(at + "/enabled", fmt::format("expected bool, got {}", Describe(c["enabled"])));
            }
        }
    }
    return ok;
}

void ObjectFileBuilder::CountBuilt(std::size_t n) {
    built += n;
    if (isTemplate) files.CountTemplateObjects(static_cast<std::ptrdiff_t>(n));
}

// Tells whether n more objects fit, and reports an error at the given pointer if not. The limits
// are inclusive: a build that lands exactly on the maximum passes. The limit on all templates
// together applies only while a template is built, and when both are passed the message names the
// one for the file.
bool ObjectFileBuilder::Room(std::size_t n, const std::string& at, const std::string& what) {
    const bool perFile = built + n > maxObjectsPerFile;
    const std::size_t held = files.TemplateObjects() + n;
    if (!perFile && (!isTemplate || held <= maxTemplateObjects)) return true;
    errors.Add(at,
               fmt::format("{} would make {} {} objects, past the limit of {} (loading {})", what,
                           perFile ? "this file build" : "the templates hold", perFile ? built + n : held,
                           perFile ? maxObjectsPerFile : maxTemplateObjects, files.LoadingChain(file.key)));
    return false;
}

// Objects without a parent are made in the target scene and noted in roots, the list DestroyAll
// works through. A child is made in the staging scene and then put under its parent's transform,
// so it doesn't enter that list.
SceneObject& ObjectFileBuilder::NewObject(const std::string& name, SceneObject* parent) {
    CountBuilt(1);
    if (!parent) {
        SceneObject& o = target.CreateObject(name);
        roots.push_back(&o);
        return o;
    }
    SceneObject& o = staging->CreateObject(name);
    o.GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
}

// Copies another template file, or the part of it that an id names, under the parent or as a root
// of the target scene. Returns null after a failure, and Create then makes an empty object
// instead.
SceneObject* ObjectFileBuilder::CopyTemplate(Entry& e, SceneObject* parent) {
    const std::string& ref = (*e.json)["template"].get_ref<const std::string&>();
    std::string at = e.path + "/template";
    bool hasId = false;
    auto [filePart, id] = SplitRef(ref, hasId);
    std::string why;
    auto key = files.Key(filePart, why);
    // A reference that is only "#id", or that spells out this file's own key, is refused: the file
    // is still being built and can't be its own source.
    if (filePart.empty() || (key && *key == file.key)) {
        errors.Add(at, fmt::format("a template copy names another template file, got {}", Quoted(ref)));
        return nullptr;
    }
    RefLookup found = files.FindExternal(ref, at, errors);
    if (!found.ok) {
        // The cause may lie in the other file and be reported there, so the failure is kept in a
        // flag and not only as an error here.
        dependencyFailed = true;
        return nullptr;
    }
    auto* source = dynamic_cast<SceneObject*>(found.object);
    if (!source) {
        errors.Add(at, fmt::format("expected a template object to copy, but {} is {}", Quoted(ref),
                                   DescribeObject(*found.object)));
        return nullptr;
    }
    // What the copy would build is counted before it is made: the whole file's tree is known,
    // a part of it is counted (no more than the file holds).
    const std::size_t size = hasId ? TreeSize(*source) : files.Entry(*key).objectCount;
    if (!Room(size, at, fmt::format("copying {} ({} objects)", Quoted(ref), size))) {
        dependencyFailed = true;
        return nullptr;
    }
    // Counted before the copy runs, so the next Room call already includes it.
    CountBuilt(size);
    CopyPlacement placement;
    placement.scene = &target;
    placement.parent = parent ? &parent->GetTransform() : nullptr;
    TreeCopy copy(source->GetWorld());
    SceneObject& made = copy.Run(*source, placement);
    if (!parent) roots.push_back(&made);
    // Carries the ids of the source file over to the new objects. When only part of the file was
    // copied, ids outside that part have no counterpart and are left out.
    for (auto& [sub, obj] : files.Entry(*key).ids)
        if (Object* c = copy.CopyOf(obj.Get())) e.copied[sub] = c;
    return &made;
}

// Makes the object for one entry with its name, state, transform and components, but leaves
// component fields to Fill. Entries have to be created in file order, because a child takes its
// parent's object from the parent's entry.
void ObjectFileBuilder::Create(std::size_t i) {
    Entry& e = entries[i];
    const Json& o = *e.json;
    SceneObject* parent = e.parent >= 0 ? entries[static_cast<std::size_t>(e.parent)].object : nullptr;
    // The name falls back to the id and then to "Object".
    std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>()
                                                                   : (e.id.empty() ? "Object" : e.id);
    if (o.contains("name") && !o["name"].is_string())
        errors.Add(e.path + "/name", fmt::format("expected string, got {}", Describe(o["name"])));

    SceneObject* made = nullptr;
    bool copyFailed = false;
    if (o.contains("template")) {
        made = CopyTemplate(e, parent);
        e.isCopy = made != nullptr;
        copyFailed = !made;
        // Without a "name" key the copy keeps the name it got from the template.
        if (made && o.contains("name")) made->SetName(name);
    }
    // A copy that failed still gets an empty stand-in, so its children have a parent; its id
    // stays broken, so references to it add no second error.
    if (!made) made = &NewObject(name, parent);
    e.object = made;
    if (!e.id.empty()) {
        if (copyFailed)
            broken.insert(e.id);
        else
            ids[e.id] = made;
    }
    for (auto& [sub, obj] : e.copied)
        if (!e.id.empty()) ids[e.id + "/" + sub] = obj;

    if (auto active = o.find("active"); active != o.end()) {
        if (active->is_boolean())
            made->SetActive(active->get<bool>());
        else
            errors.Add(e.path + "/active", fmt::format("expected bool, got {}", Describe(*active)));
    }
    if (auto layer = o.find("layer"); layer != o.end()) {
        std::int32_t l = 0;
        // ReadValue reports a value of the wrong type itself, so the range is tested only after a
        // successful read.
        if (reader.ReadValue(*layer, &l, FieldTypeOf<std::int32_t>::Get(), e.path + "/layer")) {
            if (l < 0 || l > 31)
                errors.Add(e.path + "/layer", fmt::format("expected a layer 0..31, got {}", l));
            else
                made->SetLayer(l);
        }
    }
    if (auto t = o.find("transform"); t != o.end() && t->is_object())
        ReadTransform(*t, *made, e.path + "/transform");

    auto comps = o.find("components");
    if (comps == o.end() || !comps->is_array()) return;
    const ClassRegistry& registry = files.Registry();
    for (std::size_t j = 0; j < comps->size(); ++j) {
        const Json& c = (*comps)[j];
        std::string at = e.path + "/components" + PointerStep(j);
        std::string cid = c.contains("id") && c["id"].is_string() ? c["id"].get<std::string>() : "";
        const std::string& cls = c["class"].get_ref<const std::string&>();
        std::shared_ptr<Component> component;
        // Refused here because a second Transform would compete with the one that each object is
        // made with.
        if (cls == "Transform") {
            errors.Add(at + "/class",
                       "every object has a Transform already: set it with the object's \"transform\"");
        } else if (registry.Kind(cls) == ClassKind::Asset) {
            errors.Add(at + "/class",
                       fmt::format("{} is a data asset class, expected a component class", Quoted(cls)));
        } else {
            component = std::dynamic_pointer_cast<Component>(registry.Create(cls));
            if (!component) errors.Add(at + "/class", fmt::format("unknown component class {}", Quoted(cls)));
        }
        if (!component) {
            // References to this id then fail without a message of their own, since the class
            // error above already explains them.
            if (!cid.empty()) broken.insert(cid);
            continue;
        }
        // Set before Attach, so the component joins the object in the state the file asks for.
        if (auto en = c.find("enabled"); en != c.end()) component->SetEnabled(en->get<bool>());
        made->Attach(component, SceneObject::Requirements::Later);
        // Kept for Fill, which runs after all objects exist and needs the component that belongs
        // to each position in the list.
        e.components[j] = component.get();
        if (!cid.empty()) ids[cid] = component.get();
    }
    // What a listed component requires is added when the file lists none of it, wherever the
    // file lists it.
    made->AddMissingRequirements();
}

// Applies the keys that are present. One that is missing or can't be read leaves that part of the
// transform as it was, which for a template copy is the part it was made with.
void ObjectFileBuilder::ReadTransform(const Json& t, SceneObject& object, const std::string& path) {
    Transform& tr = object.GetTransform();
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& key = it.key();
        std::string at = path + PointerStep(key);
        if (key == "position") {
            Vec3 p;
            if (reader.ReadValue(it.value(), &p, FieldTypeOf<Vec3>::Get(), at)) tr.SetLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            if (reader.ReadValue(it.value(), &q, FieldTypeOf<Quat>::Get(), at)) tr.SetLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s;
            float uniform = 1;
            // A single number scales all three axes alike: 2 gives (2, 2, 2). Anything else is
            // read as a vector, which also reports the error for a wrong type.
            if (it.value().is_number()) {
                if (reader.ReadFloat(it.value(), uniform, at)) tr.SetLocalScale(Vec3(uniform));
            } else if (reader.ReadValue(it.value(), &s, FieldTypeOf<Vec3>::Get(), at))
                tr.SetLocalScale(s);
        } else {
            errors.Add(
                at,
                fmt::format("unknown key {} of a transform (expected \"position\", \"rotation\", \"scale\")",
                            Quoted(key)));
        }
    }
}

// Reads the fields of the entry's components and then its overrides. It needs Create to have run
// for all entries, because a field may refer to an object listed further down.
void ObjectFileBuilder::Fill(std::size_t i) {
    Entry& e = entries[i];
    const Json& o = *e.json;
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
        for (std::size_t j = 0; j < comps->size(); ++j) {
            // The class of this component was refused in Create, which has reported it.
            if (!e.components[j]) continue;
            std::string at = e.path + "/components" + PointerStep(j);
            // Comparing the count before and after tells a fault in this component's own fields,
            // which adds an error here, from a failure that added none.
            const std::size_t before = errors.Count();
            const bool read =
                reader.ReadFields((*comps)[j], *e.components[j], at,
                                  {componentReserved[0], componentReserved[1], componentReserved[2]});
            if (!read) dependencyFailed = true;
            // Fields that failed only through a file they name (whose errors are its own) leave
            // the component's own faults to be found: they are listed beside that file's.
            if (!read && errors.Count() != before) continue;
            if (std::string problem = e.components[j]->FieldProblem(); !problem.empty()) {
                errors.Add(at, problem);
                dependencyFailed = true;
            }
        }
    }
    // A failed copy has only an empty object in its place, so its overrides would all miss their
    // targets and add needless errors.
    if (o.contains("overrides") && o["overrides"].is_array() && e.isCopy) ApplyOverrides(e);
}

// Two loops and not one: ids of later objects enter the map during the first, so references work
// in both directions in the second. Nothing is created if Prepare fails.
void ObjectFileBuilder::BuildAll() {
    if (!Prepare()) return;
    for (std::size_t i = 0; i < entries.size(); ++i) Create(i);
    for (std::size_t i = 0; i < entries.size(); ++i) Fill(i);
}

// Sets fields on components of one copy, leaving the template as it is. An entry that is malformed
// or finds no component is reported and skipped, and the rest are still applied.
void ObjectFileBuilder::ApplyOverrides(Entry& e) {
    const Json& list = (*e.json)["overrides"];
    const ClassRegistry& registry = files.Registry();
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Json& ov = list[k];
        std::string at = e.path + "/overrides" + PointerStep(k);
        if (!ov.is_object() || !ov.contains("class") || !ov["class"].is_string()) {
            errors.Add(at,
                       fmt::format(
                           "expected {{\"class\": ..., field: value}} with an optional \"target\" id, got {}",
                           Describe(ov)));
            continue;
        }
        const std::string& cls = ov["class"].get_ref<const std::string&>();
        Object* where = e.object;
        std::string targetText = "the copy's root";
        if (auto t = ov.find("target"); t != ov.end()) {
            // A target that isn't a string becomes an empty id, which isn't in the map, so it ends
            // in the same error as an unknown one.
            std::string sub = t->is_string() ? t->get<std::string>() : "";
            if (!sub.empty() && sub[0] == '#') sub.erase(0, 1);
            auto found = e.copied.find(sub);
            if (found == e.copied.end()) {
                errors.Add(at + "/target",
                           fmt::format("expected an id inside the copied template, got {}", Describe(*t)));
                continue;
            }
            where = found->second;
            targetText = Quoted(sub);
        }
        Component* component = nullptr;
        if (auto* so = dynamic_cast<SceneObject*>(where)) {
            for (auto& c : so->Components())
                if (registry.IsA(c->ClassName(), cls)) {
                    component = c.get();
                    break;
                }
        } else if (registry.IsA(where->ClassName(), cls)) {
            component = static_cast<Component*>(where);
        }
        if (!component) {
            errors.Add(at + "/class", fmt::format("no {} component on {} ({})", Quoted(cls), targetText,
                                                  DescribeObject(*where)));
            continue;
        }
        if (!reader.ReadFields(ov, *component, at, {"class", "target"})) dependencyFailed = true;
    }
}

// Resolves an id of this file to an object or component. Ids made from a copy are looked up whole,
// as "car/wheel".
RefLookup ObjectFileBuilder::LookupId(const std::string& id, const std::string& path) {
    if (auto it = ids.find(id); it != ids.end()) return {it->second, true};
    // The part before the first '/', or the whole id if it has none. If the copy "car" failed,
    // "car/wheel" was never recorded, but its head is in broken, so the lookup fails without a
    // misleading second error.
    std::string head = id.substr(0, id.find('/'));
    if (broken.contains(id) || broken.contains(head)) {
        dependencyFailed = true;
        return {};
    }
    errors.Add(path, fmt::format("no object or component with id {} in this file", Quoted(id)));
    return {};
}

// Resolves a reference by where it points: "#id" and this file's own key stay in the file, and
// other references go to FindExternal. Objects of this file are found only once Create has
// recorded them.
RefLookup ObjectFileBuilder::Find(const std::string& ref, const std::string& path) {
    bool hasId = false;
    auto [filePart, id] = SplitRef(ref, hasId);
    if (filePart.empty() && hasId) return LookupId(std::string(id), path);
    std::string why;
    auto key = files.Key(filePart, why);
    if (key && *key == file.key) {
        if (hasId) return LookupId(std::string(id), path);
        // A template's file name alone means its root object. A scene can have several roots, so
        // there an id is required.
        if (isTemplate && !entries.empty() && entries[0].object) return {entries[0].object, true};
        errors.Add(path, fmt::format("{} names this scene file without an id: name an object, \"#id\"",
                                     Quoted(ref)));
        return {};
    }
    // A bare word such as "hero" is most likely an id without its '#', so the message shows the
    // right form instead of complaining about a file.
    if (!key && !hasId && !ref.empty() && ref.find('/') == std::string::npos &&
        ref.find(".json") == std::string::npos) {
        errors.Add(path, fmt::format("can't read reference {}: write \"#{}\" for an id in this file",
                                     Quoted(ref), ref));
        return {};
    }
    RefLookup found = files.FindExternal(ref, path, errors);
    if (!found.ok) dependencyFailed = true;
    return found;
}

// The object of the first entry, which for a template is the root of its tree. Null for an empty
// list or before Create has run.
SceneObject* ObjectFileBuilder::Root() const {
    return entries.empty() ? nullptr : entries[0].object;
}

// Goes by the parent index and keeps the file's order, so template copies placed at the top level
// are included.
std::vector<SceneObject*> ObjectFileBuilder::Roots() const {
    std::vector<SceneObject*> out;
    for (const Entry& e : entries)
        if (e.parent < 0 && e.object) out.push_back(e.object);
    return out;
}

// Maps the built objects and components back to the place in the file that describes them.
// Insertion order matters throughout: emplace keeps the first record for a pointer, so the more
// exact ones go in first.
std::unordered_map<const Object*, ContentOrigin> ObjectFileBuilder::Origins() const {
    std::unordered_map<const Object*, ContentOrigin> out;
    for (const Entry& e : entries) {
        if (!e.object) continue;
        ContentOrigin at{file.key, e.path, -1, e.isCopy, ""};
        out.emplace(e.object, at);
        for (std::size_t j = 0; j < e.components.size(); ++j) {
            if (!e.components[j]) continue;
            ContentOrigin listed = at;
            listed.component = static_cast<int>(j);
            // A component listed in the file belongs to the file even when its object is a copy,
            // so it isn't marked as part of the copy.
            listed.inCopy = false;
            out.emplace(e.components[j], listed);
        }
        if (!e.isCopy) {
            for (const auto& c : e.object->Components()) out.emplace(c.get(), at);  // required ones
            continue;
        }
        // Components listed in the file already have their record, so this adds only the others,
        // with component left at -1.
        for (const auto& c : e.object->Components()) out.emplace(c.get(), at);
        for (const auto& [sub, obj] : e.copied) {
            auto* inner = dynamic_cast<SceneObject*>(obj);
            // Ids that name components are passed over, as are the root, recorded above, and ids
            // with a '/', which come from a copy inside the template.
            if (!inner || inner == e.object || sub.find('/') != std::string::npos) continue;
            ContentOrigin innerAt = at;
            innerAt.target = sub;
            out.emplace(inner, innerAt);
            for (const auto& c : inner->Components()) out.emplace(c.get(), innerAt);
        }
    }
    return out;
}

std::unordered_map<std::string, Ref<Object>> ObjectFileBuilder::Ids() const {
    std::unordered_map<std::string, Ref<Object>> out;
    for (auto& [id, o] : ids) out.emplace(id, Ref<Object>(o));
    return out;
}

// Destroys the parentless objects this build made in the target scene. The entries and ids aren't
// cleared, so pointers taken from them mustn't be used afterwards; a second call finds roots empty
// and does nothing.
void ObjectFileBuilder::DestroyAll() {
    World& world = target.GetWorld();
    for (SceneObject* r : roots) world.Destroy(*r);
    roots.clear();
}

}  // namespace kiln::detail
