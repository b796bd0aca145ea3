/*
 * Reads and edits a running World for the inspector: it lists objects, turns component fields into
 * text and back, picks objects with a ray and alters the frame step. SetField changes the live
 * component only. Save takes the live value, follows the component to its template and from there
 * to its content file, writes it, and puts the file back if the folder no longer checks.
 * Transforms take their own branch in these steps, because their pose is read and set through
 * methods. Editing and saving report a problem as text, with an empty string for success.
 */
#include "kiln/inspector/InspectorModel.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/Scene.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/PhysicsWorld.h"
#include "kiln/render/Camera.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kiln {
namespace {

bool Holds(std::string_view name, std::string_view filter) {
    // Passing a negative char to tolower is undefined, hence the step through unsigned char.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    auto it = std::search(name.begin(), name.end(), filter.begin(), filter.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    // The second test matters for an empty name: the search then returns the end even for an empty
    // filter, which should match everything.
    return it != name.end() || filter.empty();
}

/// Adds `o` and what is below it; true when anything there matched.
bool AddRows(SceneObject& o, int depth, std::string_view filter, std::vector<InspectorModel::Row>& rows) {
    // The object's row goes in ahead of its children's and is cut off again if nothing matched.
    // With the filter "lamp", Room > Wall > Lamp keeps all three rows, Room and Wall with `match`
    // false.
    std::size_t at = rows.size();
    bool match = Holds(o.Name(), filter);
    rows.push_back({&o, depth, match});
    bool below = false;
    // The call stands before `|| below`, so a match in one child does not stop the later ones from
    // being listed.
    for (const auto& child : o.Children())
        if (!child->IsDestroyed()) below = AddRows(*child, depth + 1, filter, rows) || below;
    if (!match && !below) rows.resize(at);
    return match || below;
}

constexpr const char* PoseFields[] = {"position", "rotation", "scale"};

bool IsPoseField(std::string_view name) {
    return std::find(std::begin(PoseFields), std::end(PoseFields), name) != std::end(PoseFields);
}

// Binary mode keeps the bytes as they are, so Save can restore them exactly. A file that cannot be
// opened reads as empty.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

InspectorModel::InspectorModel(World& w, ContentStore& s, const ClassRegistry& r)
    : world(w), store(s), registry(r) {}

std::vector<InspectorModel::Row> InspectorModel::Tree(std::string_view filter) const {
    std::vector<Row> rows;
    auto addScene = [&](const Scene& scene) {
        for (const auto& root : scene.Roots())
            if (!root->IsDestroyed()) AddRows(*root, 0, filter, rows);
    };
    for (const auto& scene : world.LoadedScenes()) addScene(*scene);
    addScene(world.SurvivingScene());
    return rows;
}

void InspectorModel::Select(SceneObject* object) {
    selected = Ref<SceneObject>(object);
}

SceneObject* InspectorModel::Selected() const {
    SceneObject* o = selected.Get();
    // An object can be marked destroyed while the reference still reaches it; it counts as no
    // selection.
    return o && !o->IsDestroyed() ? o : nullptr;
}

std::vector<std::pair<std::string, std::string>> InspectorModel::FieldTexts(Component& component) const {
    std::vector<std::pair<std::string, std::string>> out;
    // These three names must agree with PoseFields and with the names SetField tests, or a listed
    // row could not be edited.
    if (auto* t = dynamic_cast<Transform*>(&component)) {
        Vec3 p = t->LocalPosition(), s = t->LocalScale();
        Quat q = t->LocalRotation();
        out.emplace_back("position", ValueText(&p, FieldTypeOf<Vec3>::Get()));
        out.emplace_back("rotation", ValueText(&q, FieldTypeOf<Quat>::Get()));
        out.emplace_back("scale", ValueText(&s, FieldTypeOf<Vec3>::Get()));
        return out;
    }
    for (const FieldView& f : FieldsOf(component)) out.emplace_back(std::string(f.name), FieldText(f));
    return out;
}

bool InspectorModel::Editable(Component& component, std::string_view name) const {
    if (dynamic_cast<Transform*>(&component)) return IsPoseField(name);
    for (const FieldView& f : FieldsOf(component))
        if (f.name == name) return f.editable;
    return false;
}

std::string InspectorModel::SetField(Component& component, std::string_view name, std::string_view text) {
    auto* t = dynamic_cast<Transform*>(&component);
    if (!t) return SetFieldFromText(component, name, text, registry);
    if (name == "rotation") {
        // The text is parsed into a copy and the setter runs only on success, so bad text leaves
        // the Transform as it was.
        Quat q = t->LocalRotation();
        std::string problem = SetValueFromText(&q, FieldTypeOf<Quat>::Get(), text, registry);
        if (problem.empty()) t->SetLocalRotation(q);
        return problem;
    }
    if (!IsPoseField(name)) return "a Transform has position, rotation and scale";
    Vec3 v = name == "position" ? t->LocalPosition() : t->LocalScale();
    std::string problem = SetValueFromText(&v, FieldTypeOf<Vec3>::Get(), text, registry);
    if (!problem.empty()) return problem;
    if (name == "position")
        t->SetLocalPosition(v);
    else
        t->SetLocalScale(v);
    return {};
}

SceneObject* InspectorModel::Pick(Vec2 screen) {
    Camera* camera = Camera::Main(world);
    // Without a main camera the old selection stays, whereas a ray that hits nothing clears it
    // below.
    if (!camera) return nullptr;
    Ray ray = camera->ScreenPointToRay(screen);
    // A ray is a box cast of a box too small to touch two things at once.
    std::optional<CastHit> hit =
        world.Service<PhysicsWorld>().BoxCast(ray.origin, Vec3(0.001f), QuatIdentity, ray.direction, 1000.0f,
                                              AllLayers, QueryTriggerInteraction::Ignore);
    SceneObject* found = hit && hit->collider ? &hit->collider->Owner() : nullptr;
    Select(found);
    return found;
}

// Changes the frame's step in place. Paused, it is 0, or 1/60 for one frame after a step was asked
// for, whatever the time scale. Running, a step of 0.02 at scale 2 becomes 0.04, and a scale of 9
// acts as 4.
void InspectorModel::BeforeFrame(float& step) {
    if (paused) {
        step = stepOnce ? 1.0f / 60.0f : 0.0f;
        stepOnce = false;
        return;
    }
    // A step asked for while running is dropped, so it cannot fire at the next pause.
    stepOnce = false;
    step *= std::clamp(timeScale, 0.0f, 4.0f);
}

std::vector<InspectorModel::Count> InspectorModel::Counts() const {
    long long objects = 0, components = 0;
    // Unlike Tree, this does not leave out objects marked destroyed: they count as long as their
    // parent or scene lists them.
    std::function<void(const SceneObject&)> add = [&](const SceneObject& o) {
        ++objects;
        components += static_cast<long long>(o.Components().size());
        for (const auto& child : o.Children()) add(*child);
    };
    for (const auto& scene : world.LoadedScenes())
        for (const auto& root : scene->Roots()) add(*root);
    for (const auto& root : world.SurvivingScene().Roots()) add(*root);
    std::vector<Count> out{{"objects", objects},
                           {"components", components},
                           {"routines running", static_cast<long long>(world.Routines().RunningCount())}};
    if (gameCounts)
        for (Count& c : gameCounts(world)) out.push_back(std::move(c));
    return out;
}

// Finds the template object that `live` was built from by trying each pair of live root and
// template. A root leads straight to its template, having no steps to walk; null means no pair
// fitted.
const SceneObject* InspectorModel::SourceOf(const SceneObject& live) const {
    if (!sourceRoots) return nullptr;
    for (const auto& [liveRoot, source] : sourceRoots(world)) {
        if (!liveRoot || !source) continue;
        // The child positions from the live root down to `live`...
        std::vector<std::size_t> steps;
        // Steps are gathered from the bottom up: for child 2 of the root's child 0 they are 2, 0.
        // The walk down the template therefore reads them in reverse.
        const SceneObject* at = &live;
        while (at && at != liveRoot) {
            const SceneObject* parent = at->Parent();
            if (!parent) break;
            const auto& siblings = parent->Children();
            auto it =
                std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == at; });
            steps.push_back(static_cast<std::size_t>(it - siblings.begin()));
            at = parent;
        }
        // The climb ended at a top object that is not this root, so `live` belongs to another
        // tree.
        if (at != liveRoot) continue;
        // ...walked down the template, each step's name the same (children made at run time
        // come after the authored ones, so the authored positions hold).
        const SceneObject* t = source;
        const SceneObject* l = liveRoot;
        for (auto step = steps.rbegin(); step != steps.rend() && t; ++step) {
            const auto& tc = t->Children();
            l = l->Children()[*step].get();
            // A missing child or a different name ends the walk with null, and the next pair is
            // tried.
            t = *step < tc.size() && tc[*step]->Name() == l->Name() ? tc[*step].get() : nullptr;
        }
        if (t) return t;
    }
    return nullptr;
}

std::optional<ContentOrigin> InspectorModel::OriginOf(Component& live) const {
    const SceneObject* source = SourceOf(live.Owner());
    if (!source) return std::nullopt;
    if (dynamic_cast<Transform*>(&live)) return store.OriginOf(*source);
    // The component at the same place on the template object.
    const auto& mine = live.Owner().Components();
    auto it = std::find_if(mine.begin(), mine.end(), [&](const auto& c) { return c.get() == &live; });
    std::size_t index = static_cast<std::size_t>(it - mine.begin());
    const auto& theirs = source->Components();
    // Components are matched by place, so one added or removed at run time can shift the rest; the
    // class name catches a shift onto another class.
    if (index >= theirs.size() || theirs[index]->ClassName() != live.ClassName()) return std::nullopt;
    // If the origin is such an override, a second component of the same class gets none, since
    // saving it would change the first.
    std::optional<ContentOrigin> origin = store.OriginOf(*theirs[index]);
    // An override reaches the first component of its class on the object.
    if (origin && origin->component < 0 && origin->inCopy)
        for (std::size_t i = 0; i < index; ++i)
            if (theirs[i]->ClassName() == live.ClassName()) return std::nullopt;
    return origin;
}

std::string InspectorModel::Save(Component& component, std::string_view name) {
    std::optional<ContentOrigin> origin = OriginOf(component);
    if (!origin) return "this object was not built from a content file the inspector can name";
    std::string text;
    // The value comes from the live component, so text typed in the panel but not yet entered is
    // not what gets saved.
    for (const auto& [field, value] : FieldTexts(component))
        if (field == name) text = value;
    if (text.empty()) return std::string("no field ") + std::string(name);
    if (!Editable(component, name)) return "only values that can be set here can be saved";

    const std::filesystem::path file = store.ContentDir() / origin->file;
    // Read before the write below, as this copy is the only way back if the check fails.
    const std::string before = ReadFile(file);
    std::string problem = SaveFieldToFile(store.ContentDir(), *origin, component.ClassName(), name, text);
    if (!problem.empty()) return problem;

    // The whole folder checked as start-up checks it, in a scratch World.
    std::vector<ContentError> errors;
    {
        World scratch(1);
        ContentStore check(scratch, registry, store.ContentDir());
        errors = check.ValidateAll();
    }
    // Done once the scratch World is gone and ahead of both returns, so the live World is current
    // whatever the check found.
    world.MakeCurrent();
    if (!errors.empty()) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
        return "the file would not check (" + errors.front().Text() + "): put back as it was";
    }
    // Set only after the check passed, so it names the last file whose change was kept.
    lastSaved = origin->file;
    Log::Info("Inspector: {}.{} = {} saved to {}", component.ClassName(), name, text, origin->file);
    return {};
}

}  // namespace kiln
