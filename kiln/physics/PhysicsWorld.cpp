#include "kiln/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/PhysicsBackend.h"
#include "kiln/physics/PhysicsMover.h"
#include "kiln/physics/PhysicsSettings.h"
#include "kiln/physics/RecordArray.h"
#include "kiln/physics/RigidBody.h"
#include "kiln/physics/TriggerPairs.h"

namespace kiln {

using detail::BodyPart;
using detail::PhysicsBackend;
using detail::PhysicsEntry;
using detail::ProxyMotion;

namespace {

constexpr std::uint64_t Never = ~std::uint64_t{0};
constexpr std::uint32_t NoSlot = ~0u;

/// The pair rules of TriggerPairs.h in the broadphase's own terms (`PhysicsEntry::pairGroup`):
/// a group for each kind of entry, and the groups it can pair with. Layers, bodies' own
/// colliders and switched-off detection stay with `ShouldPair`.
namespace Group {
constexpr int Solid = 1;             ///< a solid collider of no body (a resting brick)
constexpr int SolidOnKinematic = 2;  ///< a solid collider of a kinematic body
constexpr int SolidOnSimulated = 4;  ///< a solid collider of a simulated body
constexpr int Trigger = 8;           ///< a trigger of no body
constexpr int TriggerOnBody = 16;    ///< a trigger of a body
constexpr int Body = 32;             ///< a simulated body's own object
constexpr int BodyMask = Solid | SolidOnKinematic | Body;
}  // namespace Group

struct BodyRecord;

/// The physics world's mirror of one collider.
struct ColliderRecord : PhysicsEntry {
    ColliderRecord() : PhysicsEntry(Kind::Collider) {}

    Collider* collider = nullptr;  ///< nullptr: a free slot
    SceneObject* object = nullptr;
    Transform* transform = nullptr;
    BodyRecord* body = nullptr;
    std::uint64_t order = 0;  ///< when it entered physics, for stable query results

    std::uint64_t poseVersion = Never;
    std::uint64_t attachEpoch = Never;
    bool fieldsChanged = true;
    int layer = -1;
    bool trigger = false;
    bool fieldsOk = false;
    bool poseOk = true;
    ProxyMotion motion = ProxyMotion::Static;

    Vec3 position{0, 0, 0};
    Quat rotation = QuatIdentity;
    Vec3 scale{0, 0, 0};
    CollisionShape shape;
    Bounds bounds;
    Vec3 partPosition{0, 0, 0};  ///< relative to a simulated body
    Quat partRotation = QuatIdentity;

    PhysicsBackend::Id proxy = PhysicsBackend::None;
    std::uint32_t nextOnTransform = NoSlot;  ///< the next collider watching the same transform
    bool queued = false;                     ///< on the list of colliders the next sync looks at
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
    std::vector<ColliderRecord*> attached;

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

ProxyMotion MotionOf(const BodyRecord& b) {
    return b.simulated ? ProxyMotion::FollowsBody : ProxyMotion::Kinematic;
}

void SetPairGroup(ColliderRecord& r) {
    using namespace Group;
    if (r.trigger) {
        r.pairGroup = r.body ? TriggerOnBody : Trigger;
        r.pairMask = r.body ? Solid | SolidOnKinematic | SolidOnSimulated | Trigger | TriggerOnBody
                            : SolidOnKinematic | SolidOnSimulated | TriggerOnBody;
    } else if (!r.body) {
        r.pairGroup = Solid;
        r.pairMask = TriggerOnBody | Body;
    } else if (r.body->simulated) {
        r.pairGroup = SolidOnSimulated;
        r.pairMask = Trigger | TriggerOnBody;
    } else {
        r.pairGroup = SolidOnKinematic;
        r.pairMask = Trigger | TriggerOnBody | Body;
    }
}

bool Near(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-5f)));
}
bool Near(Quat a, Quat b) {
    return std::abs(glm::dot(a, b)) >= 1 - 1e-9f;
}

}  // namespace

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
    std::uint64_t attachEpoch = 1;
    std::uint64_t syncedEpoch = 0;  ///< the attach epoch of the last full pass
    /// The colliders the next sync looks at (their transform moved or their object changed
    /// layer, their fields changed, their body may have changed); the rest have nothing new.
    std::vector<std::uint32_t> queue, syncing;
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

    // ---- the pair rules (see TriggerPairs.h) ----

    bool ShouldPair(const PhysicsEntry& x, const PhysicsEntry& y) const override {
        const LayerMatrix& layers = owner.layers;
        if (x.kind == PhysicsEntry::Kind::Body && y.kind == PhysicsEntry::Kind::Body) {
            auto& a = static_cast<const BodyRecord&>(x);
            auto& b = static_cast<const BodyRecord&>(y);
            return a.detect && b.detect && a.hasParts && b.hasParts && layers.Interact(a.layer, b.layer);
        }
        if (x.kind == PhysicsEntry::Kind::Body || y.kind == PhysicsEntry::Kind::Body) {
            // A simulated body meets solids that are not simulated themselves: static ones and
            // those of kinematic bodies. Its own colliders' proxies stand for it in trigger pairs.
            auto& d = static_cast<const BodyRecord&>(x.kind == PhysicsEntry::Kind::Body ? x : y);
            auto& c = static_cast<const ColliderRecord&>(x.kind == PhysicsEntry::Kind::Body ? y : x);
            if (!d.detect || !d.hasParts || c.trigger || c.body == &d) return false;
            if (c.body && c.body->simulated) return false;
            return layers.Interact(d.layer, c.layer);
        }
        auto& a = static_cast<const ColliderRecord&>(x);
        auto& b = static_cast<const ColliderRecord&>(y);
        if (!a.trigger && !b.trigger) return false;
        if (!a.body && !b.body) return false;
        if (a.body == b.body) return false;
        return layers.Interact(a.layer, b.layer);
    }

    // ---- the colliders told of their changes ----

    void Queue(ColliderRecord& r, std::uint32_t slot) {
        if (r.queued) return;
        r.queued = true;
        queue.push_back(slot);
    }

    void TransformChanged(Transform& t) override {
        for (std::uint32_t slot = t.WatchTag(); slot < colliders.size();) {
            ColliderRecord& r = colliders[slot];
            if (r.transform != &t) break;
            Queue(r, slot);
            slot = r.nextOnTransform;
        }
    }

    /// The collider in `slot` watches its transform (first in its transform's list).
    void Watch(ColliderRecord& r, std::uint32_t slot) {
        std::uint32_t head = r.transform->WatchTag();
        bool listed = head < colliders.size() && colliders[head].transform == r.transform;
        r.nextOnTransform = listed ? head : NoSlot;
        r.transform->SetWatchTag(slot);
    }

    void Unwatch(ColliderRecord& r, std::uint32_t slot) {
        Transform& t = *r.transform;
        std::uint32_t next = r.nextOnTransform;
        if (t.WatchTag() == slot) {
            t.SetWatchTag(next == NoSlot ? Transform::NoWatchTag : next);
            return;
        }
        for (std::uint32_t s = t.WatchTag(); s < colliders.size();) {
            ColliderRecord& o = colliders[s];
            if (o.transform != &t) return;
            if (o.nextOnTransform == slot) {
                o.nextOnTransform = next;
                return;
            }
            s = o.nextOnTransform;
        }
    }

    // ---- attachment ----

    BodyRecord* FindBody(const SceneObject& object) {
        for (const SceneObject* o = &object; o; o = o->Parent()) {
            if (!bodiesOnObject.contains(o)) continue;
            for (auto& c : o->Components()) {
                auto* b = dynamic_cast<RigidBody*>(c.get());
                if (b && b->physics == &owner) return &Record(*b);
            }
        }
        return nullptr;
    }

    void Detach(ColliderRecord& r) {
        if (!r.body) return;
        std::erase(r.body->attached, &r);
        r.body->partsDirty = true;
        r.body = nullptr;
    }

    void Attach(ColliderRecord& r, BodyRecord* b) {
        Detach(r);
        r.body = b;
        if (b) {
            b->attached.push_back(&r);
            b->partsDirty = true;
        }
        r.collider->attachedBody = b ? Ref<RigidBody>(b->body) : Ref<RigidBody>();
    }

    // ---- sync ----

    void SyncCollider(ColliderRecord& r, bool readd) {
        Collider& c = *r.collider;
        bool reshape = false;
        if (r.fieldsChanged) {
            r.fieldsChanged = false;
            std::string problem = c.FieldProblem();
            bool ok = problem.empty();
            if (!ok)
                Log::Error("{} on '{}': {}; the collider stays out of physics", c.ClassName(),
                           ObjectPath(*r.object), problem);
            r.fieldsOk = ok;
            if (c.isTrigger != r.trigger) {
                r.trigger = c.isTrigger;
                readd = true;
            }
            reshape = true;
        }
        std::uint64_t pv = r.transform->PoseVersion();
        bool moved = pv != r.poseVersion || reshape;  // a new centre moves it too
        if (moved || r.attachEpoch != attachEpoch) {
            BodyRecord* b = FindBody(*r.object);
            if (b != r.body) {
                Attach(r, b);
                readd = true;
            }
            r.attachEpoch = attachEpoch;
        }
        int layer = r.object->Layer();
        if (layer != r.layer) {
            r.layer = layer;
            readd = true;
        }
        if (moved && r.fieldsOk) {  // a bad centre would read as a bad pose too
            r.poseVersion = pv;
            Vec3 position = r.transform->TransformPoint(c.center);
            Quat rotation = r.transform->Rotation();
            Vec3 scale = r.transform->LossyScale();
            if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale)) {
                if (r.poseOk)
                    Log::Error(
                        "{} on '{}': its pose is not finite (position {}, scale {}); the collider stays out "
                        "of physics until it is",
                        c.ClassName(), ObjectPath(*r.object), Describe(position), Describe(scale));
                r.poseOk = false;
            } else {
                r.poseOk = true;
                r.position = position;
                r.rotation = rotation;
                if (scale != r.scale) {
                    r.scale = scale;
                    reshape = true;
                }
            }
        }
        ProxyMotion motion = r.body ? MotionOf(*r.body) : ProxyMotion::Static;
        if (motion != r.motion) {
            r.motion = motion;
            readd = true;
        }

        if (reshape && r.fieldsOk) r.shape = c.ScaledShape(r.scale);
        bool wanted = r.fieldsOk && r.poseOk && (!r.body || r.body->detect);
        if (!wanted) {
            if (r.proxy != PhysicsBackend::None) {
                backend.RemoveProxy(r.proxy);
                r.proxy = PhysicsBackend::None;
                if (r.body) r.body->partsDirty = true;
            }
            return;
        }
        if (r.proxy == PhysicsBackend::None || reshape || readd) SetPairGroup(r);
        if (r.proxy == PhysicsBackend::None) {
            r.proxy = backend.AddProxy(r, r.shape, r.position, r.rotation, r.motion, r.trigger);
            moved = true;
            if (r.body) r.body->partsDirty = true;
        } else {
            if (moved) backend.MoveProxy(r.proxy, r.position, r.rotation);
            if (reshape) {
                backend.ReshapeProxy(r.proxy, r.shape, r.motion, r.trigger);
                if (r.body) r.body->partsDirty = true;
            } else if (readd) {
                backend.ReaddProxy(r.proxy, r.motion, r.trigger);
            }
        }
        if (moved || reshape) r.bounds = backend.ProxyBounds(r.proxy);
        if (r.body && r.body->simulated && (moved || reshape || readd)) {
            Transform& bt = *r.body->transform;
            Quat inverse = glm::inverse(bt.Rotation());
            Vec3 partPosition = inverse * (r.position - bt.Position());
            Quat partRotation = inverse * r.rotation;
            if (!Near(partPosition, r.partPosition) || !Near(partRotation, r.partRotation)) {
                r.partPosition = partPosition;
                r.partRotation = partRotation;
                r.body->partsDirty = true;
            }
        }
    }

    void SyncBody(BodyRecord& b, bool readd) {
        RigidBody& rb = *b.body;
        int layer = b.object->Layer();
        if (layer != b.layer) {
            b.layer = layer;
            readd = true;
        }
        b.detect = rb.detectCollisions;
        bool simulated = !rb.isKinematic;
        if (simulated != b.simulated) {
            b.simulated = simulated;
            ++attachEpoch;  // its colliders change how they move
        }
        if (!simulated) {
            if (b.id != PhysicsBackend::None) {
                backend.RemoveBody(b.id);
                b.id = PhysicsBackend::None;
            }
            rb.pendingForce = rb.pendingVelocityChange = Vec3(0);
            rb.velocitySet = rb.wake = rb.sleeping = false;
            return;
        }
        std::uint64_t pv = b.transform->PoseVersion();
        Vec3 position = b.transform->Position();
        Quat rotation = b.transform->Rotation();
        bool poseOk = IsFinite(position) && IsFinite(rotation);
        if (!poseOk && b.poseOk)
            Log::Error(
                "RigidBody on '{}': its pose is not finite (position {}); it stays out of physics until it "
                "is",
                ObjectPath(*b.object), Describe(position));
        b.poseOk = poseOk;
        if (!poseOk) {
            if (b.id != PhysicsBackend::None) {
                backend.RemoveBody(b.id);
                b.id = PhysicsBackend::None;
            }
            return;
        }
        if (b.id == PhysicsBackend::None) {
            b.id = backend.AddBody(b, position, rotation);
            b.poseVersion = pv;
            b.partsDirty = true;
            rb.velocitySet = true;
        }
        if (rb.version != b.version || readd) {
            b.version = rb.version;
            b.partsDirty = true;
        }
        if (pv != b.poseVersion) {
            backend.TeleportBody(b.id, position, rotation);
            b.poseVersion = pv;
        }
        if (rb.velocitySet) {
            backend.SetBodyVelocity(b.id, rb.velocity, rb.angularVelocity);
            rb.velocitySet = false;
        }
        if (rb.pendingForce != Vec3(0) || rb.pendingVelocityChange != Vec3(0)) {
            backend.PushBody(b.id, rb.pendingForce, rb.pendingVelocityChange);
            rb.pendingForce = rb.pendingVelocityChange = Vec3(0);
        }
        if (rb.wake) {
            backend.WakeBody(b.id);
            rb.wake = false;
        }
    }

    void RebuildParts(BodyRecord& b) {
        b.partsDirty = false;
        if (b.id == PhysicsBackend::None) return;
        parts.clear();
        // Parts in creation order, so a body is built the same way every run.
        std::sort(b.attached.begin(), b.attached.end(),
                  [](const ColliderRecord* x, const ColliderRecord* y) { return x->order < y->order; });
        for (ColliderRecord* r : b.attached)
            if (r->proxy != PhysicsBackend::None && !r->trigger)
                parts.push_back({r->shape, r->partPosition, r->partRotation});
        b.hasParts = !parts.empty();
        RigidBody& rb = *b.body;
        backend.SetBody(b.id, parts, rb.mass, rb.useGravity, rb.freezeRotation);
    }

    void SyncAll() {
        bool readd = readdAll;
        readdAll = false;
        bodies.ForEach([&](BodyRecord& b) {
            if (b.body) SyncBody(b, readd);
        });
        if (readd || attachEpoch != syncedEpoch) {
            // Bodies came, went or changed how they move, or the layer matrix changed: every
            // collider looks again.
            syncedEpoch = attachEpoch;
            queue.clear();
            colliders.ForEach([&](ColliderRecord& r) {
                r.queued = false;
                if (r.collider) SyncCollider(r, readd);
            });
        } else {
            // Only the colliders told of a change; resting ones cost nothing.
            syncing.swap(queue);
            for (std::uint32_t slot : syncing) {
                ColliderRecord& r = colliders[slot];
                r.queued = false;
                if (r.collider) SyncCollider(r, false);
            }
            syncing.clear();
        }
        bodies.ForEach([&](BodyRecord& b) {
            if (b.body && b.partsDirty) RebuildParts(b);
        });
    }

    bool StepBodies(float step) {
        bool awake = false;
        bodies.ForEach([&](BodyRecord& b) {
            if (b.body && b.id != PhysicsBackend::None && backend.GetBodyState(b.id).awake) awake = true;
        });
        if (!awake) return false;
        backend.StepBodies(step);
        bodies.ForEach([&](BodyRecord& b) {
            if (!b.body || b.id == PhysicsBackend::None) return;
            detail::BodyState s = backend.GetBodyState(b.id);
            RigidBody& rb = *b.body;
            rb.velocity = s.velocity;
            rb.angularVelocity = s.angularVelocity;
            rb.sleeping = !s.awake;
            b.transform->SetPositionAndRotation(s.position, s.rotation);
            b.poseVersion = b.transform->PoseVersion();
        });
        return true;
    }

    void RemoveRecord(ColliderRecord& r, bool transformAlive) {
        Detach(r);
        if (transformAlive) Unwatch(r, r.collider->slot);
        if (r.proxy != PhysicsBackend::None) backend.RemoveProxy(r.proxy);
        std::uint32_t slot = r.collider->slot;
        r.collider->physics = nullptr;
        r = ColliderRecord();
        freeColliders.push_back(slot);
        --colliderCount;
    }

    void RemoveRecord(BodyRecord& b) {
        for (ColliderRecord* r : b.attached) {
            // The next sync finds a body above it, if any; until then it belongs to none.
            r->body = nullptr;
            r->collider->attachedBody = Ref<RigidBody>();
            r->attachEpoch = Never;
            Queue(*r, r->collider->slot);
        }
        if (b.id != PhysicsBackend::None) backend.RemoveBody(b.id);
        if (auto it = bodiesOnObject.find(b.object); it != bodiesOnObject.end() && --it->second == 0)
            bodiesOnObject.erase(it);
        std::uint32_t slot = b.body->slot;
        b.body->physics = nullptr;
        b = BodyRecord();
        freeBodies.push_back(slot);
        --bodyCount;
        // Its colliders were told above; no other collider belonged to it.
    }
};

// ---------------------------------------------------------------- service

PhysicsWorld::PhysicsWorld(World& w) : world(w), impl(std::make_unique<Impl>(*this)) {
    impl->backend.SetGravity(gravity);
    world.AddSystem(*this);
    world.SetTransformWatcher(impl.get());
}

PhysicsWorld::~PhysicsWorld() {
    world.RemoveSystem(*this);
    if (world.GetTransformWatcher() == impl.get()) world.SetTransformWatcher(nullptr);
    // What is still registered forgets us, so nothing calls back while the mirrors go.
    impl->colliders.ForEach([](ColliderRecord& r) {
        if (r.collider) r.collider->physics = nullptr;
    });
    impl->bodies.ForEach([](BodyRecord& b) {
        if (b.body) b.body->physics = nullptr;
    });
    impl->pairs.Clear();
}

void PhysicsWorld::SetGravity(Vec3 g) {
    if (!IsFinite(g)) {
        Log::Error("Physics gravity {} is not finite; it stays {}", Describe(g), Describe(gravity));
        return;
    }
    gravity = g;
    impl->backend.SetGravity(g);
}

bool PhysicsWorld::SetLayersInteract(int a, int b, bool interact) {
    bool was = layers.Interact(a, b);
    if (!layers.SetInteract(a, b, interact)) return false;
    if (was != interact) impl->readdAll = true;
    return true;
}

void PhysicsWorld::Apply(const PhysicsSettings& settings) {
    SetGravity(settings.gravity);
    queriesHitTriggers = settings.queriesHitTriggers;
    LayerMatrix before = layers;
    layers.Reset();
    for (std::size_t i = 0; i < settings.ignoredLayerPairs.size(); ++i) {
        const LayerPair& p = settings.ignoredLayerPairs[i];
        if (!IsLayer(p.a) || !IsLayer(p.b)) {
            Log::Error(
                "PhysicsSettings '{}': field 'ignoredLayerPairs[{}]' is ({}, {}): layers are 0..31; "
                "the pair is skipped",
                settings.Name(), i, p.a, p.b);
            continue;
        }
        layers.SetInteract(p.a, p.b, false);
    }
    if (!(layers == before)) impl->readdAll = true;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider& c) {
    if (c.physics) return;
    std::uint32_t slot;
    if (!impl->freeColliders.empty()) {
        slot = impl->freeColliders.back();
        impl->freeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl->colliders.size());
        impl->colliders.emplace_back();
    }
    ColliderRecord& r = impl->colliders[slot];
    r.collider = &c;
    r.object = &c.Owner();
    r.transform = &c.GetTransform();
    r.order = impl->nextOrder++;
    c.physics = this;
    c.slot = slot;
    ++impl->colliderCount;
    impl->Watch(r, slot);
    // At once, so a collider with bad fields is reported while its content loads.
    impl->SyncCollider(r, false);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.physics != this) return;
    impl->pairs.Depart(c);
    impl->RemoveRecord(impl->Record(c), true);
}

void PhysicsWorld::Forget(Collider& c) {
    if (c.physics != this) return;
    impl->pairs.Forget(c);
    // Its object may be half gone (its transform first): the transform is not touched.
    impl->RemoveRecord(impl->Record(c), false);
}

void PhysicsWorld::Add(RigidBody& b) {
    if (b.physics) return;
    std::uint32_t slot;
    if (!impl->freeBodies.empty()) {
        slot = impl->freeBodies.back();
        impl->freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl->bodies.size());
        impl->bodies.emplace_back();
    }
    BodyRecord& r = impl->bodies[slot];
    r.body = &b;
    r.object = &b.Owner();
    r.transform = &b.GetTransform();
    b.physics = this;
    b.slot = slot;
    ++impl->bodyCount;
    ++impl->bodiesOnObject[r.object];
    // Only the colliders at and below the body can belong to it now: they look again. (Bricks
    // come with a body each, so asking every collider of the level would cost a full pass
    // for every brick made.)
    for (Collider* c : b.Owner().GetComponentsInChildren<Collider>(true))
        if (c->physics == this) {
            impl->Record(*c).attachEpoch = Never;
            impl->Queue(impl->Record(*c), c->slot);
        }
}

void PhysicsWorld::Remove(RigidBody& b) {
    if (b.physics != this) return;
    impl->RemoveRecord(impl->Record(b));
}

void PhysicsWorld::Forget(RigidBody& b) {
    Remove(b);
}

void PhysicsWorld::BodyChanged(RigidBody&) {
    ++impl->attachEpoch;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.physics != this) return;
    impl->Record(c).fieldsChanged = true;
    impl->Queue(impl->Record(c), c.slot);
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) const {
    const ColliderRecord& r = impl->Record(c);
    if (r.proxy == PhysicsBackend::None) return {c.GetTransform().Position(), Vec3(0)};
    return r.bounds;
}

bool PhysicsWorld::ColliderInPhysics(const Collider& c) const {
    return impl->Record(c).proxy != PhysicsBackend::None;
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl->colliderCount;
}
std::size_t PhysicsWorld::BodyCount() const {
    return impl->bodyCount;
}
std::size_t PhysicsWorld::BroadphasePairCount() const {
    return impl->backend.BroadphasePairCount();
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::SyncTransforms() {
    impl->SyncAll();
}

void PhysicsWorld::SyncObject(SceneObject& object) {
    for (Collider* c : object.GetComponentsInChildren<Collider>())
        if (c->physics == this) impl->SyncCollider(impl->Record(*c), false);
}

void PhysicsWorld::AddMover(PhysicsMover& mover) {
    if (std::find(movers.begin(), movers.end(), &mover) == movers.end()) movers.push_back(&mover);
}

void PhysicsWorld::RemoveMover(PhysicsMover& mover) {
    // Movers leave while the step calls them: clear the entry, the list shrinks afterwards.
    for (auto& m : movers)
        if (m == &mover) m = nullptr;
}

void PhysicsWorld::OnPhysicsStep(float step) {
    impl->SyncAll();
    inStep = true;
    for (std::size_t i = 0; i < movers.size(); ++i)
        if (movers[i]) movers[i]->MoveInStep(step);
    if (impl->StepBodies(step)) impl->SyncAll();
    inStep = false;

    impl->touchingEntries.clear();
    impl->backend.FindTouchingPairs(impl->touchingEntries);
    impl->touching.clear();
    for (auto& [a, b] : impl->touchingEntries)
        impl->touching.emplace_back(static_cast<ColliderRecord*>(a)->collider,
                                    static_cast<ColliderRecord*>(b)->collider);
    impl->pairs.Update(impl->touching);
    impl->pairs.Deliver();

    for (std::size_t i = 0; i < movers.size(); ++i)
        if (movers[i]) movers[i]->AfterStep();
    std::erase(movers, nullptr);
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    return impl->pairs.Touching(a, b);
}

std::vector<Collider*> PhysicsWorld::TouchingColliders(const Collider& c) const {
    std::vector<Collider*> out;
    impl->pairs.TouchingWith(c, out);
    return out;
}

std::size_t PhysicsWorld::TouchingPairCount() const {
    return impl->pairs.Count();
}

// ---------------------------------------------------------------- queries

namespace {

struct QueryFilter : detail::EntryFilter {
    std::int32_t mask = AllLayers;
    bool triggers = true;
    const ColliderRecord* ignore = nullptr;
    const BodyRecord* ignoreBody = nullptr;

    bool Accept(const PhysicsEntry& e) const override {
        if (e.kind != PhysicsEntry::Kind::Collider) return false;
        auto& r = static_cast<const ColliderRecord&>(e);
        if (!MaskHasLayer(mask, r.layer)) return false;
        if (r.trigger && !triggers) return false;
        if (&r == ignore) return false;
        if (ignoreBody && r.body == ignoreBody) return false;
        return true;
    }
};

bool SoundShape(const CollisionShape& s) {
    if (s.kind == ShapeKind::Box)
        return IsFinite(s.halfExtents) && glm::all(glm::greaterThanEqual(s.halfExtents, Vec3(0)));
    return std::isfinite(s.radius) && std::isfinite(s.length) && s.radius > 0 && s.length >= 0;
}

/// Zero-size boxes are asked as tiny ones (Bullet needs some volume).
CollisionShape Usable(CollisionShape s) {
    if (s.kind == ShapeKind::Box) s.halfExtents = glm::max(s.halfExtents, Vec3(1e-6f));
    return s;
}

float Reach(const CollisionShape& s) {
    return s.kind == ShapeKind::Box ? glm::length(s.halfExtents) : s.radius + s.length * 0.5f;
}

QueryFilter MakeFilter(PhysicsWorld::Impl& impl, const PhysicsWorld& world, const QueryOptions& o) {
    QueryFilter f;
    f.mask = o.layerMask;
    f.triggers = o.triggers == QueryTriggerInteraction::Collide ||
                 (o.triggers == QueryTriggerInteraction::UseGlobal && world.QueriesHitTriggers());
    if (o.ignore && o.ignore->InPhysics()) {
        f.ignore = &impl.Record(*o.ignore);
        f.ignoreBody = f.ignore->body;
    }
    return f;
}

bool ByDistance(const CastHit& a, const CastHit& b) {
    return a.distance < b.distance;
}

}  // namespace

QueryOptions PhysicsWorld::BoxOptions(std::int32_t layerMask, QueryTriggerInteraction triggers) const {
    QueryOptions o;
    o.layerMask = layerMask;
    o.triggers = triggers;
    return o;
}

bool PhysicsWorld::CastShape(const CollisionShape& shape, Vec3 position, Quat rotation, Vec3 direction,
                             float maxDistance, const QueryOptions& options, std::vector<CastHit>& hits) {
    if (!SoundShape(shape) || !IsFinite(position) || !IsFinite(rotation) || !IsFinite(direction) ||
        std::isnan(maxDistance)) {
        Log::Error("Physics cast refused: position {}, direction {}, distance {} or the shape is not sound",
                   Describe(position), Describe(direction), maxDistance);
        return false;
    }
    if (!inStep) impl->SyncAll();
    CollisionShape s = Usable(shape);
    rotation = glm::normalize(rotation);
    QueryFilter filter = MakeFilter(*impl, *this, options);
    float length = glm::length(direction);
    Vec3 unit = length > 1e-6f ? direction / length : Vec3(0);
    std::size_t first = hits.size();

    if (options.initialOverlapsHit) {
        impl->overlapHits.clear();
        impl->backend.Overlap(s, position, rotation, filter, impl->overlapHits);
        for (const detail::OverlapHit& o : impl->overlapHits) {
            auto& r = *static_cast<ColliderRecord*>(o.entry);
            hits.push_back({Ref<Collider>(r.collider), position, -unit, 0.0f});
        }
    }
    Bounds everything;
    if (length > 1e-6f && maxDistance > 0 && impl->backend.WorldBounds(everything)) {
        // An endless cast ends where nothing can be left to hit, which keeps its fractions exact.
        float reach =
            glm::length(position - everything.center) + glm::length(everything.extents) + Reach(s) + 1;
        float sweep = std::min(maxDistance, reach);
        impl->sweepHits.clear();
        impl->backend.Sweep(s, position, rotation, unit, sweep, filter, impl->sweepHits);
        for (const detail::SweepHit& h : impl->sweepHits) {
            Collider* c = static_cast<ColliderRecord*>(h.entry)->collider;
            bool already = false;
            for (std::size_t i = first; i < hits.size() && !already; ++i)
                already = hits[i].collider.Get() == c;
            if (already) continue;
            hits.push_back({Ref<Collider>(c), h.point, h.normal, h.fraction * sweep});
        }
    }
    std::stable_sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), ByDistance);
    return true;
}

bool PhysicsWorld::OverlapShape(const CollisionShape& shape, Vec3 position, Quat rotation,
                                const QueryOptions& options, std::vector<ShapeContact>& contacts) {
    if (!SoundShape(shape) || !IsFinite(position) || !IsFinite(rotation)) {
        Log::Error("Physics overlap refused: position {} or the shape is not sound", Describe(position));
        return false;
    }
    if (!inStep) impl->SyncAll();
    QueryFilter filter = MakeFilter(*impl, *this, options);
    impl->overlapHits.clear();
    impl->backend.Overlap(Usable(shape), position, glm::normalize(rotation), filter, impl->overlapHits);
    std::sort(impl->overlapHits.begin(), impl->overlapHits.end(), [](const auto& a, const auto& b) {
        return static_cast<ColliderRecord*>(a.entry)->order < static_cast<ColliderRecord*>(b.entry)->order;
    });
    for (const detail::OverlapHit& o : impl->overlapHits)
        contacts.push_back(
            {Ref<Collider>(static_cast<ColliderRecord*>(o.entry)->collider), o.normal, o.depth});
    return true;
}

std::optional<CastHit> PhysicsWorld::BoxCast(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                             float maxDistance, std::int32_t layerMask,
                                             QueryTriggerInteraction triggers) {
    scratchHits.clear();
    if (!CastShape(CollisionShape::Box(halfExtents), center, rotation, direction, maxDistance,
                   BoxOptions(layerMask, triggers), scratchHits) ||
        scratchHits.empty())
        return std::nullopt;
    return scratchHits.front();
}

std::vector<CastHit> PhysicsWorld::BoxCastAll(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                              float maxDistance, std::int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<CastHit> hits;
    CastShape(CollisionShape::Box(halfExtents), center, rotation, direction, maxDistance,
              BoxOptions(layerMask, triggers), hits);
    return hits;
}

int PhysicsWorld::BoxCastNonAlloc(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                  std::span<CastHit> results, float maxDistance, std::int32_t layerMask,
                                  QueryTriggerInteraction triggers) {
    scratchHits.clear();
    CastShape(CollisionShape::Box(halfExtents), center, rotation, direction, maxDistance,
              BoxOptions(layerMask, triggers), scratchHits);
    std::size_t n = std::min(results.size(), scratchHits.size());
    std::copy_n(scratchHits.begin(), n, results.begin());
    return static_cast<int>(n);
}

bool PhysicsWorld::CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::int32_t layerMask,
                            QueryTriggerInteraction triggers) {
    scratchContacts.clear();
    OverlapShape(CollisionShape::Box(halfExtents), center, rotation, BoxOptions(layerMask, triggers),
                 scratchContacts);
    return !scratchContacts.empty();
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                                    std::int32_t layerMask,
                                                    QueryTriggerInteraction triggers) {
    scratchContacts.clear();
    OverlapShape(CollisionShape::Box(halfExtents), center, rotation, BoxOptions(layerMask, triggers),
                 scratchContacts);
    std::vector<Ref<Collider>> out;
    out.reserve(scratchContacts.size());
    for (const ShapeContact& c : scratchContacts) out.push_back(c.collider);
    return out;
}

int PhysicsWorld::OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, Quat rotation,
                                     std::span<Ref<Collider>> results, std::int32_t layerMask,
                                     QueryTriggerInteraction triggers) {
    scratchContacts.clear();
    OverlapShape(CollisionShape::Box(halfExtents), center, rotation, BoxOptions(layerMask, triggers),
                 scratchContacts);
    std::size_t n = std::min(results.size(), scratchContacts.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = scratchContacts[i].collider;
    return static_cast<int>(n);
}

}  // namespace kiln
