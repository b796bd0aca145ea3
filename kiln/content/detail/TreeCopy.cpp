#include "kiln/content/detail/TreeCopy.h"

#include "kiln/core/Log.h"
#include "kiln/core/Scene.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace kiln::detail {
namespace {

/// Whether a value of this type may hold a reference that needs remapping. Records can't be
/// told apart without looking inside, so they count as holding one.
bool HoldsRefs(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::Ref:
        case FieldKind::Event:
        case FieldKind::Record: return true;
        case FieldKind::List:
        case FieldKind::Array: return HoldsRefs(*t.element);
        default: return false;
    }
}

constexpr auto byAddress = [](const std::pair<const Object*, Object*>& a,
                              const std::pair<const Object*, Object*>& b) { return a.first < b.first; };

}  // namespace

/// Where the reflected fields of a class lie, as offsets from the object's address. A class
/// is copied through its layout when reflecting two of its objects gave the same offsets, as
/// it does when `Reflect` names members only (the usual case); otherwise both objects are
/// reflected at every copy.
struct ClassLayout {
    bool learned = false;
    bool membersOnly = false;
    struct Field {
        std::ptrdiff_t offset;
        const FieldType* type;
        bool holdsRefs;
    };
    std::vector<Field> fields;
};

/// Per World: scratch lists for copies, one set per copy in progress (a hook may copy again),
/// and the layouts of the classes copied so far.
class CopyScratchPool : public WorldService {
public:
    explicit CopyScratchPool(World&) {}
    std::vector<std::unique_ptr<CopyScratch>> idle;
    std::unordered_map<std::type_index, ClassLayout> layouts;
};

TreeCopy::TreeCopy(World& w) : world(w), pool(world.Service<CopyScratchPool>()) {
    auto& idle = pool.idle;
    if (idle.empty()) {
        scratch = std::make_unique<CopyScratch>();
    } else {
        scratch = std::move(idle.back());
        idle.pop_back();
    }
}

TreeCopy::~TreeCopy() {
    scratch->objects.clear();
    scratch->parentOf.clear();
    scratch->copies.clear();
    scratch->filled.clear();
    scratch->map.clear();
    pool.idle.push_back(std::move(scratch));
}

std::vector<FieldEntry>& TreeCopy::Fields(std::size_t depth) {
    if (scratch->fields.size() <= depth) scratch->fields.resize(depth + 1);
    std::vector<FieldEntry>& list = scratch->fields[depth];
    list.clear();
    return list;
}

SceneObject& TreeCopy::Run(const SceneObject& source, const CopyPlacement& placement) {
    // The source tree, listed before anything is made: the copy may be placed inside it.
    auto& objects = scratch->objects;
    auto& parentOf = scratch->parentOf;
    objects.push_back(&source);
    parentOf.push_back(0);
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (auto& child : objects[i]->Children()) {
            objects.push_back(child.get());
            parentOf.push_back(i);
        }

    Transform* parent = placement.parent;
    if (parent && !parent->Owner().GetScene()) {
        Log::Error(
            "Copy of '{}' can't go under '{}', which has been removed; it is placed at the root instead",
            source.Name(), parent->Owner().Name());
        parent = nullptr;
    }

    // New objects are made in a scene of their own, which is never loaded (so nothing wakes),
    // and moved under their parents at once: the staging scene holds one root at a time and
    // is empty again when the copy is done. A copy placed at the root is made where it goes,
    // and switched off until its fields are set.
    Scene staging(world, "Copying");
    auto& copies = scratch->copies;
    copies.resize(objects.size());
    if (parent) {
        copies[0] = &staging.CreateObject(source.Name());
        copies[0]->SetActive(false);
        copies[0]->GetTransform().SetParent(parent, false);
    } else {
        Scene& scene = placement.scene ? *placement.scene : world.ActiveScene();
        copies[0] = &scene.CreateObject(source.Name());
        copies[0]->SetActive(false);
    }

    auto& map = scratch->map;
    auto& filled = scratch->filled;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& s = *objects[i];
        if (i > 0) {
            copies[i] = &staging.CreateObject(s.Name());
            copies[i]->GetTransform().SetParent(&copies[parentOf[i]]->GetTransform(), false);
            copies[i]->SetActive(s.ActiveSelf());
        }
        SceneObject& c = *copies[i];
        c.SetLayer(s.Layer());
        const Transform& st = s.GetTransform();
        Transform& ct = c.GetTransform();
        map.emplace_back(&s, &c);
        map.emplace_back(&st, &ct);
        ct.SetLocalScale(st.LocalScale());
        if (i == 0 && placement.worldPose) {
            ct.SetPositionAndRotation(placement.position, placement.rotation);
        } else {
            ct.SetLocalPosition(st.LocalPosition());
            ct.SetLocalRotation(st.LocalRotation());
        }
        c.ReserveComponents(s.Components().size());
        for (auto& sc : s.Components()) {
            if (sc.get() == &st) continue;
            std::shared_ptr<Object> made = sc->NewOfSameClass();
            auto* mc = dynamic_cast<Component*>(made.get());
            if (!mc) {
                Log::Error("A {} of '{}' can't be copied: its class declares no KILN_OBJECT", sc->ClassName(),
                           s.Name());
                continue;
            }
            const Component& copy = *mc;
            const Component& original = *sc;
            if (typeid(copy) != typeid(original))
                Log::Error("A component of '{}' is copied as a {}: its own class declares no KILN_OBJECT",
                           s.Name(), mc->ClassName());
            mc->SetEnabled(sc->Enabled());
            c.Attach(std::static_pointer_cast<Component>(std::move(made)), SceneObject::Requirements::Later);
            map.emplace_back(sc.get(), mc);
            filled.emplace_back(mc, sc.get());
        }
        // The source had what its components require; this only adds what it had lost.
        c.AddMissingRequirements();
    }
    std::sort(map.begin(), map.end(), byAddress);

    for (auto& [copy, src] : filled) CopyFields(*copy, *src);

    // Everything is in place: waking the tree runs the creation and enable hooks now.
    SceneObject& root = *copies[0];
    root.SetActive(source.ActiveSelf());
    return root;
}

Object* TreeCopy::CopyOf(const Object* source) const {
    auto& map = scratch->map;
    auto it = std::lower_bound(map.begin(), map.end(), std::pair<const Object*, Object*>(source, nullptr),
                               byAddress);
    return it != map.end() && it->first == source ? it->second : nullptr;
}

Object* TreeCopy::Remap(Object* o) const {
    if (!o) return nullptr;
    Object* copy = CopyOf(o);
    return copy ? copy : o;
}

void TreeCopy::CopyFields(Object& copy, const Object& source) {
    const bool sameClass = typeid(copy) == typeid(source);
    auto* s = reinterpret_cast<const char*>(&source);
    auto* c = reinterpret_cast<char*>(&copy);
    ClassLayout* layout = nullptr;
    if (sameClass) {
        auto [it, fresh] = pool.layouts.try_emplace(std::type_index(typeid(source)));
        layout = &it->second;
        if (!fresh && layout->membersOnly) {
            for (const ClassLayout::Field& f : layout->fields) {
                f.type->assign(c + f.offset, s + f.offset);
                if (f.holdsRefs) RemapInPlace(c + f.offset, *f.type, 2);
            }
            return;
        }
    }
    std::vector<FieldEntry>& sf = Fields(0);
    std::vector<FieldEntry>& cf = Fields(1);
    FieldRecorder rs(sf), rc(cf);
    // Reflect only lists the fields; nothing of the source is written.
    const_cast<Object&>(source).Reflect(rs);
    copy.Reflect(rc);
    std::size_t n = std::min(sf.size(), cf.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Same class, same list; a class copied as its base has a shorter one.
        if (sf[i].type != cf[i].type) break;
        const FieldType& t = *sf[i].type;
        t.assign(cf[i].value, sf[i].value);
        if (HoldsRefs(t)) RemapInPlace(cf[i].value, t, 2);
    }
    if (layout && !layout->learned) {
        // The first copy of this class: learn its layout if the two objects agree on it.
        layout->learned = true;
        bool agree = sf.size() == cf.size();
        for (std::size_t i = 0; agree && i < n; ++i)
            agree = sf[i].type == cf[i].type &&
                    static_cast<const char*>(sf[i].value) - s == static_cast<char*>(cf[i].value) - c;
        if (agree) {
            for (std::size_t i = 0; i < n; ++i)
                layout->fields.push_back(
                    {static_cast<char*>(cf[i].value) - c, cf[i].type, HoldsRefs(*cf[i].type)});
            layout->membersOnly = true;
        }
    }
}

void TreeCopy::RemapInPlace(void* value, const FieldType& t, std::size_t depth) {
    switch (t.kind) {
        case FieldKind::Ref: {
            Object* o = t.refGet(value);
            Object* m = Remap(o);
            if (m != o) t.refSet(value, m);
            break;
        }
        case FieldKind::List:
        case FieldKind::Array:
            if (HoldsRefs(*t.element))
                for (std::size_t i = 0, n = t.size(value); i < n; ++i)
                    RemapInPlace(t.at(value, i), *t.element, depth);
            break;
        case FieldKind::Record: {
            std::vector<FieldEntry>& rf = Fields(depth);
            FieldRecorder r(rf);
            t.reflect(value, r);
            // Nested records list their fields one level further down, so `rf` stays valid.
            for (std::size_t i = 0; i < rf.size(); ++i)
                if (HoldsRefs(*rf[i].type)) RemapInPlace(rf[i].value, *rf[i].type, depth + 1);
            break;
        }
        case FieldKind::Event: {
            WiredEventBase& e = *t.event(value);
            for (std::size_t i = 0; i < e.WiredCount(); ++i) {
                Ref<Object>& target = e.WiredTarget(i);
                if (Object* m = Remap(target.Get()); m != target.Get()) target = Ref<Object>(m);
                if (auto* arg = std::get_if<Ref<Object>>(&e.WiredArg(i)))
                    if (Object* m = Remap(arg->Get()); m != arg->Get()) *arg = Ref<Object>(m);
            }
            break;
        }
        default: break;
    }
}

}  // namespace kiln::detail
