#pragma once
/// The physics world's mirror records and the state behind `PhysicsWorld`, private to
/// kiln_physics: the files of PhysicsWorld (records, sync, queries, the step) share it.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kiln/core/Math.h"
#include "kiln/core/World.h"
#include "kiln/physics/Bounds.h"
#include "kiln/physics/CollisionShape.h"
#include "kiln/physics/PhysicsBackend.h"
#include "kiln/physics/PhysicsWorld.h"
#include "kiln/physics/RecordArray.h"
#include "kiln/physics/RigidBody.h"
#include "kiln/physics/TriggerPairs.h"

namespace kiln {

namespace detail {

inline constexpr std::uint64_t Never = ~std::uint64_t{0};
inline constexpr std::uint32_t NoSlot = ~0u;
/// An attach epoch no sync has seen: the collider looks for its body again.
inline constexpr std::uint32_t NoEpoch = ~0u;

/// The pair rules of TriggerPairs.h in the broadphase's own terms (`PhysicsEntry::pairGroup`):
/// a group for each kind of entry, and the groups it can pair with. Layers, bodies' own
/// colliders and switched-off detection stay with `ShouldPair`.
namespace Group {
constexpr int Solid = 1;  ///< a solid collider of no body (a resting brick)
constexpr int SolidOnKinematic = 2;  ///< a solid collider of a kinematic body
constexpr int SolidOnSimulated = 4;  ///< a solid collider of a simulated body
constexpr int Trigger = 8;  ///< a trigger of no body
constexpr int TriggerOnBody = 16;  ///< a trigger of a body
constexpr int Body = 32;  ///< a simulated body's own object
constexpr int BodyMask = Solid | SolidOnKinematic | Body;
}  // namespace Group

struct BodyRecord;

/// The physics world's mirror of one collider. Every live brick has one, so it keeps only what
/// the sync compares against and what the pair rules read: the pose and the scaled shape are
/// worked out from the transform and the collider when a proxy needs them (an unchanged pose
/// version gives the same pose again), the bounds come from the proxy, and a collider's pose
/// within a simulated body sits in the body's list. Fields are ordered so none is padded out
/// alone (88 bytes); what a moved transform's notice reads (`queued`, `waiting`, `pairGroup`,
/// `proxy`, `nextOnTransform`, `transform`) lies in its first 40.
struct ColliderRecord : PhysicsEntry {
    ColliderRecord() : PhysicsEntry(Kind::Collider) {}

    bool queued : 1 = false;  ///< on the list of colliders the next sync looks at
    bool waiting : 1 = false;  ///< on the list of moves that wait until something can pair
    std::int8_t layer = -1;  ///< 0..31 once synced
    PhysicsBackend::Id proxy = PhysicsBackend::None;
    std::uint32_t nextOnTransform = NoSlot;  ///< the next collider watching the same transform
    Collider* collider = nullptr;  ///< nullptr: a free slot
    SceneObject* object = nullptr;
    Transform* transform = nullptr;
    BodyRecord* body = nullptr;
    std::uint64_t poseVersion = Never;
    std::uint64_t order = 0;  ///< when it entered physics, for stable query results
    std::uint32_t attachEpoch = NoEpoch;
    Vec3 scale{0, 0, 0};  ///< the world scale its shape was made for
    ProxyMotion motion = ProxyMotion::Static;
    bool fieldsChanged = true;
    bool trigger = false;
    bool fieldsOk = false;
    bool poseOk = true;
};

/// A collider of a rigid body, with its pose relative to the body (for a simulated body's
/// solids).
struct AttachedCollider {
    ColliderRecord* record = nullptr;
    Vec3 partPosition{0, 0, 0};
    Quat partRotation = QuatIdentity;
};

/// The physics world's mirror of one rigid body.
struct BodyRecord : PhysicsEntry {
    BodyRecord() : PhysicsEntry(Kind::Body) {
        pairGroup = Group::Body;
        pairMask = Group::BodyMask;
    }

    RigidBody* body = nullptr;  ///< nullptr: a free slot
    SceneObject* object = nullptr;
    Transform* transform = nullptr;
    std::vector<AttachedCollider> attached;

    std::uint64_t poseVersion = Never;
    std::uint32_t version = ~0u;
    int layer = -1;
    bool simulated = false;
    bool detect = true;
    bool hasParts = false;
    bool partsDirty = true;
    bool poseOk = true;

    PhysicsBackend::Id id = PhysicsBackend::None;
};

inline ProxyMotion MotionOf(const BodyRecord& b) {
    return b.simulated ? ProxyMotion::FollowsBody : ProxyMotion::Kinematic;
}

/// Sets the broadphase group and mask of a collider from its trigger flag and body.
void SetPairGroup(ColliderRecord& r);

}  // namespace detail

using detail::AttachedCollider;
using detail::BodyPart;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::Never;
using detail::NoEpoch;
using detail::NoSlot;
using detail::PhysicsBackend;
using detail::PhysicsEntry;
using detail::ProxyMotion;

struct PhysicsWorld::Impl : detail::PairFilter, TransformWatcher {
    explicit Impl(PhysicsWorld& o) : owner(o), backend(*this) {}

    PhysicsWorld& owner;
    PhysicsBackend backend;
    detail::RecordArray<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    detail::RecordArray<BodyRecord, 64> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::size_t colliderCount = 0, bodyCount = 0;
    /// How many bodies in physics each object holds: the search for a collider's body asks
    /// the components only of the objects that have one.
    std::unordered_map<const SceneObject*, int> bodiesOnObject;
    /// Goes up when bodies come, go or change how they move (never to `NoEpoch`: it would
    /// take four billion changes, and every change makes a full pass that brings every
    /// collider's epoch up to date).
    std::uint32_t attachEpoch = 1;
    std::uint32_t syncedEpoch = 0;  ///< the attach epoch of the last full pass
    void NextAttachEpoch() {
        if (++attachEpoch == NoEpoch) attachEpoch = 1;
    }
    /// The colliders the next sync looks at (their transform moved or their object changed
    /// layer, their fields changed, their body may have changed); the rest have nothing new.
    std::vector<std::uint32_t> queue, syncing;
    /// Solid colliders of no body that moved while nothing in physics could pair with one
    /// (no trigger of a body, no simulated body: a yard without a character). Their moves
    /// matter only to queries and bounds, so the sync leaves them until one asks
    /// (`SyncWaiting`) or until a sync ends with something that could pair with them.
    std::vector<std::uint32_t> waiting;
    /// Entries of `waiting` when it was last cut down to its live ones: a collider that goes
    /// while it waits leaves its entry behind, so the list is cut again once it has grown
    /// well past that.
    std::size_t waitingKept = 0;
    /// Whether nothing in physics could pair with a solid collider of no body, as of the last
    /// sync (only a sync adds proxies and bodies).
    bool quiet = false;
    std::uint64_t nextOrder = 1;
    bool readdAll = false;
    TriggerPairs pairs;
    std::vector<std::pair<PhysicsEntry*, PhysicsEntry*>> touchingEntries;
    std::vector<std::pair<Collider*, Collider*>> touching;
    std::vector<detail::SweepHit> sweepHits;
    std::vector<detail::OverlapHit> overlapHits;
    std::vector<BodyPart> parts;

    ColliderRecord& Record(const Collider& c) { return colliders[c.slot]; }
    BodyRecord& Record(const RigidBody& b) { return bodies[b.slot]; }

    // ---- records (PhysicsWorld.cpp) ----

    /// The pair rules of TriggerPairs.h, asked by the broadphase when two boxes meet.
    bool ShouldPair(const PhysicsEntry& x, const PhysicsEntry& y) const override;
    /// Puts the collider on the list the next sync looks at.
    void Queue(ColliderRecord& r, std::uint32_t slot);
    /// Syncs the moves on `waiting`.
    void SyncWaiting();
    /// Drops the entries of `waiting` whose collider no longer waits, and the second entry of
    /// a slot listed twice (a collider that went and another that came in its slot).
    void KeepWaiting();
    /// A watched transform may have moved or changed layer: its colliders go on the list.
    void TransformChanged(Transform& t) override;
    void Prefetch(const Transform& t) const override;
    /// The collider in `slot` watches its transform (first in its transform's list).
    void Watch(ColliderRecord& r, std::uint32_t slot);
    void Unwatch(ColliderRecord& r, std::uint32_t slot);
    /// The collider leaves physics; `transformAlive` is false while its object is being freed.
    void RemoveRecord(ColliderRecord& r, bool transformAlive);
    void RemoveRecord(BodyRecord& b);

    // ---- sync (PhysicsSync.cpp) ----

    /// The rigid body a collider on `object` belongs to: the nearest one at or above it.
    BodyRecord* FindBody(const SceneObject& object);
    void Detach(ColliderRecord& r);
    void Attach(ColliderRecord& r, BodyRecord* b);
    void SyncCollider(ColliderRecord& r, bool readd);
    void SyncBody(BodyRecord& b, bool readd);
    void RebuildParts(BodyRecord& b);
    /// Bodies, then the colliders told of a change (every collider after a change of bodies
    /// or layer matrix), then the bodies whose solids changed.
    void SyncAll();

    // ---- the step (PhysicsStep.cpp) ----

    /// Advances the simulated bodies when one is awake; returns whether it did.
    bool StepBodies(float step);
};

}  // namespace kiln
