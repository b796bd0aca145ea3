#include "kiln/core/Transform.h"

#include "kiln/core/Log.h"
#include "kiln/core/Scene.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

#include <algorithm>

namespace kiln {

// Each change takes a fresh stamp from the World, newer than every stamp before it; a
// transform's version is the newest stamp on its way to the root. It is kept with the cached
// pose and brought up to date with it (the newer of its own and its parent's), so reading it
// costs no walk to the root: a change above leaves everything below it stale, and a stale pose
// is worked out again, from the parent's, before its version is read.
void Transform::MarkDirty() {
    poseVersion = ++Owner().GetWorld().poseClock;
    Invalidate();
}

void Transform::Invalidate() {
    if (dirty) return;  // everything below is dirty already
    dirty = true;
    if (watchTag != NoWatchTag)
        if (TransformWatcher* w = Owner().GetWorld().GetTransformWatcher()) w->TransformChanged(*this);
    // Most transforms that change are leaves (every brick): they have no list of children.
    if (const auto& children = Owner().children)
        for (auto& child : *children) child->GetTransform().Invalidate();
}

std::uint64_t Transform::PoseVersion() const {
    Recompute();
    return poseVersion;
}

// The world position, rotation and scale are what most readers want; the matrix is built only
// when asked for (the same column a full product would give, so positions agree bit for bit).
void Transform::Recompute() const {
    if (!dirty) return;
    if (Transform* p = Parent()) {
        // Asking for the parent's matrix works its whole pose out first.
        worldPosition = TransformedPoint(p->ParentLocalToWorld(), localPosition);
        worldRotation = Normalize(p->worldRotation * localRotation);
        worldScale = p->worldScale * localScale;
        poseVersion = std::max(poseVersion, p->poseVersion);  // the parent's is fresh now
    } else {
        worldPosition = localPosition;
        worldRotation = localRotation;
        worldScale = localScale;
    }
    dirty = false;
    if (matrices) matrices->worldDirty = matrices->inverseDirty = true;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation = Normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale = s;
    MarkDirty();
}

// A parent's matrix is read for every child it places, so a transform with children keeps it;
// a leaf (most objects: every brick) builds it from its parent's when asked, the same product.
bool Transform::KeepsMatrices() const {
    if (!matrices && !Owner().Children().empty()) matrices = std::make_unique<Matrices>();
    return matrices != nullptr;
}

Mat4 Transform::LocalToWorld() const {
    Recompute();
    return KeepsMatrices() ? KeptLocalToWorld() : WorldFromLocal();
}
Mat4 Transform::WorldToLocal() const {
    Recompute();
    return KeepsMatrices() ? KeptWorldToLocal() : glm::inverse(WorldFromLocal());
}

Mat4 Transform::WorldFromLocal() const {
    const Mat4 local = TRS(localPosition, localRotation, localScale);
    const Transform* p = Parent();
    return p ? p->ParentLocalToWorld() * local : local;
}
const Mat4& Transform::KeptLocalToWorld() const {
    if (matrices->worldDirty) {
        matrices->world = WorldFromLocal();
        matrices->worldDirty = false;
    }
    return matrices->world;
}
const Mat4& Transform::KeptWorldToLocal() const {
    if (matrices->inverseDirty) {
        matrices->inverse = glm::inverse(KeptLocalToWorld());
        matrices->inverseDirty = false;
    }
    return matrices->inverse;
}
// A parent places its children from its matrix, so it keeps it (it has a child, or is the
// parent of one on its way in or out) and hands it out where it lies.
const Mat4& Transform::ParentLocalToWorld() const {
    Recompute();
    if (!matrices) matrices = std::make_unique<Matrices>();
    return KeptLocalToWorld();
}

Vec3 Transform::Position() const {
    Recompute();
    return worldPosition;
}
Quat Transform::Rotation() const {
    Recompute();
    return worldRotation;
}
Vec3 Transform::LossyScale() const {
    Recompute();
    return worldScale;
}

void Transform::SetPosition(Vec3 p) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? Inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    Transform* parent = Parent();
    if (parent) {
        localPosition = parent->InverseTransformPoint(p);  // works the parent's pose out
        localRotation = Normalize(Inverse(parent->worldRotation) * q);
    } else {
        localPosition = p;
        localRotation = Normalize(q);
    }
    MarkDirty();
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    Recompute();
    return KeepsMatrices() ? TransformedPoint(KeptLocalToWorld(), p) : TransformedPoint(WorldFromLocal(), p);
}
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    Recompute();
    return KeepsMatrices() ? TransformedPoint(KeptWorldToLocal(), p)
                           : TransformedPoint(glm::inverse(WorldFromLocal()), p);
}
Vec3 Transform::TransformVector(Vec3 v) const {
    return Vec3(LocalToWorld() * Vec4(v, 0.0f));
}
Vec3 Transform::InverseTransformVector(Vec3 v) const {
    return Vec3(WorldToLocal() * Vec4(v, 0.0f));
}

Transform* Transform::Parent() const {
    SceneObject* p = Owner().parent;
    return p ? &p->GetTransform() : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    SceneObject& self = Owner();
    if (self.removed) return;
    Scene* scene = self.GetScene();
    if (newParent == Parent() && (newParent || scene)) return;
    // Only an object with children can hold the new parent: a fresh object (every object a
    // file or a copy builds) skips the walk up the new parent's chain, so a deep chain is
    // built in linear time.
    if (newParent && (newParent == this || (!self.Children().empty() && newParent->IsChildOf(*this)))) {
        Log::Error("Can't put '{}' under '{}': that object is inside it", self.Name(),
                   newParent->Owner().Name());
        return;
    }
    if (newParent && newParent->Owner().removed) {
        Log::Error("Can't put '{}' under '{}': that object has been removed", self.Name(),
                   newParent->Owner().Name());
        return;
    }
    Vec3 pos{}, scale{};
    Quat rot{};
    if (keepWorldPose) {
        pos = Position();
        rot = Rotation();
        scale = LossyScale();
    }
    std::shared_ptr<SceneObject> keep;
    if (auto* from = Siblings(self, scene)) keep = SceneObject::TakeFrom(*from, self);
    // An object made outside any scene is owned by whoever made it until it is placed.
    if (!keep) keep = std::static_pointer_cast<SceneObject>(self.shared_from_this());

    if (newParent) {
        newParent->Owner().ChildList().push_back(keep);
        self.parent = &newParent->Owner();
        self.scene = nullptr;
    } else {
        // A root stays in its scene; a loose object becomes a root of the active scene.
        Scene* target = scene ? scene : &self.GetWorld().ActiveScene();
        self.parent = nullptr;
        self.scene = target;
        target->roots.push_back(keep);
    }
    MarkDirty();
    if (keepWorldPose) {
        SetPositionAndRotation(pos, rot);
        Vec3 parentScale = newParent ? newParent->LossyScale() : Vec3(1);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                       safeDiv(scale.z, parentScale.z)});
    }
    self.RefreshActive();
}

std::vector<std::shared_ptr<SceneObject>>* Transform::Siblings(SceneObject& o, Scene* rootScene) {
    if (o.parent) return &o.parent->ChildList();
    return rootScene ? &rootScene->roots : nullptr;
}

std::size_t Transform::ChildCount() const {
    return Owner().Children().size();
}

Transform& Transform::GetChild(std::size_t index) const {
    return Owner().Children().at(index)->GetTransform();
}

std::size_t Transform::SiblingIndex() const {
    SceneObject& self = Owner();
    auto* list = Siblings(self, self.GetScene());
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &self) return i;
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    SceneObject& self = Owner();
    if (self.removed) return;
    auto* list = Siblings(self, self.GetScene());
    if (!list || list->empty()) return;
    std::size_t from = SiblingIndex();
    index = std::min(index, list->size() - 1);
    if (from == index) return;
    auto keep = (*list)[from];
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), keep);
}

void Transform::SetAsLastSibling() {
    SceneObject& self = Owner();
    if (self.removed) return;
    auto* list = Siblings(self, self.GetScene());
    if (list && !list->empty()) SetSiblingIndex(list->size() - 1);
}

Transform* Transform::Find(std::string_view childName) const {
    for (auto& child : Owner().Children())
        if (child->Name() == childName) return &child->GetTransform();
    return nullptr;
}

}  // namespace kiln
