#pragma once
/// `Transform`: where an object is. Local position, rotation and scale relative to the parent;
/// world pose derived and cached (recomputed on first read after a change above it). Also the
/// place to re-parent an object and order its siblings.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kiln {
class Scene;
}

namespace kiln {

class Transform : public Component {
public:
    KILN_OBJECT(Transform, Component)
public:
    Transform() = default;

    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    Vec3 LocalEulerAngles() const { return EulerAngles(localRotation); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    /// World scale as the product of the scales above (exact without rotated, non-uniform parents).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    Vec3 EulerAnglesWorld() const { return EulerAngles(Rotation()); }

    Vec3 Forward() const { return Rotation() * Axis::Forward; }
    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }

    /// Built when asked for; kept until the pose changes only while this object has children
    /// (their poses are worked out from it), so a leaf such as a brick stores no matrix.
    Mat4 LocalToWorld() const;
    /// The inverse of `LocalToWorld`, kept likewise (stacks ask it of their holder for every
    /// brick they place).
    Mat4 WorldToLocal() const;
    /// Local point to world point (position, rotation and scale).
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// Rotation only.
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 direction) const { return glm::inverse(Rotation()) * direction; }
    /// Rotation and scale, no translation.
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;

    // ---- hierarchy ----
    /// The parent object's Transform; nullptr for a root of its scene.
    Transform* Parent() const;
    /// Moves this object under `parent` (nullptr: a root of its scene), as the last child.
    /// With `keepWorldPose` the world pose stays and the local one is recomputed.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    /// The first direct child named `childName` (deeper ones are not looked at), or nullptr.
    Transform* Find(std::string_view childName) const;

    /// Grows whenever the world pose may have changed (own change, re-parenting, or a change
    /// of anything above); systems that mirror poses (physics) compare it with the value they
    /// saw last. Works out a stale pose first (it counts as a read of the pose), so it costs no
    /// more than reading the pose.
    std::uint64_t PoseVersion() const;

    static constexpr std::uint32_t NoWatchTag = ~0u;
    /// The World's transform watcher's own number for this transform (physics: its first
    /// collider here), or `NoWatchTag`. A watched transform tells the watcher when its world
    /// pose may change: once between two reads of its pose, as its cached pose goes stale
    /// (its own change or one above it; whatever is stale has all of its subtree stale too, so
    /// nothing below is missed), and when its object changes layer.
    std::uint32_t WatchTag() const { return watchTag; }
    void SetWatchTag(std::uint32_t tag) { watchTag = tag; }

private:
    /// The list that holds `o`: its parent's children or its scene's roots (nullptr for an
    /// object made outside any scene and not placed yet).
    static std::vector<std::shared_ptr<SceneObject>>* Siblings(SceneObject& o, Scene* rootScene);
    /// Stamps a change of this transform's own pose and invalidates the cached poses below.
    void MarkDirty();
    void Invalidate();
    void Recompute() const;

    /// The matrices of a transform with children, valid until its world pose is next worked out.
    struct Matrices {
        Mat4 world{1.0f};
        Mat4 inverse{1.0f};
        bool worldDirty = true;
        bool inverseDirty = true;
    };
    /// Whether this transform keeps its matrices (it has children to place).
    bool KeepsMatrices() const;
    /// The world matrix worked out from the parent's (not kept).
    Mat4 WorldFromLocal() const;
    /// The kept matrices brought up to date, where they lie (only once `matrices` exists and
    /// the pose has been worked out).
    const Mat4& KeptLocalToWorld() const;
    const Mat4& KeptWorldToLocal() const;
    /// `LocalToWorld` of a transform asked by its child, which always keeps it.
    const Mat4& ParentLocalToWorld() const;

    Vec3 localPosition{0, 0, 0};
    Quat localRotation = QuatIdentity;
    Vec3 localScale{1, 1, 1};

    mutable Vec3 worldPosition{0, 0, 0};
    mutable Quat worldRotation = QuatIdentity;
    mutable Vec3 worldScale{1, 1, 1};
    mutable bool dirty = true;
    std::uint32_t watchTag = NoWatchTag;
    /// The World's pose stamp of the last own change, or of the newest change above as of the
    /// last time the pose was worked out, whichever is newer.
    mutable std::uint64_t poseVersion = 0;
    mutable std::unique_ptr<Matrices> matrices;  ///< made on first use by a transform with children
};

}  // namespace kiln
