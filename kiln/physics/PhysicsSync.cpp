// Sync: colliders and bodies follow their transforms, layers, fields and bodies. Only the
// colliders told of a change look again, unless bodies came, went or changed how they move.

#include <algorithm>
#include <cmath>
#include <string>

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/PhysicsRecords.h"
#include "kiln/physics/RigidBody.h"

namespace kiln {

namespace {

/// How many queued colliders ahead the sync asks for memory.
constexpr std::size_t Lookahead = 4;

/// Asks for every cache line of `*p`, which need not start on one.
template <class T>
void PrefetchWhole(const T* p) {
    // Stepping 64 bytes from an unaligned start can miss the line holding the last bytes, so the
    // last byte is asked for too: 100 bytes from address 40 step to 40 and 104 but end at 139, one
    // line further.
    const char* first = reinterpret_cast<const char*>(p);
    for (const char* at = first; at < first + sizeof(T); at += 64) __builtin_prefetch(at);
    __builtin_prefetch(first + sizeof(T) - 1);
}

bool Near(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-5f)));
}
// q and -q are the same rotation, so the sign of the dot product is dropped; both must be of unit
// length.
bool Near(Quat a, Quat b) {
    return std::abs(glm::dot(a, b)) >= 1 - 1e-9f;
}

}  // namespace

// ---------------------------------------------------------------- attachment

BodyRecord* PhysicsWorld::Impl::FindBody(const SceneObject& object) {
    // The nearest body wins, the object's own first. The lookup in bodiesOnObject spares objects
    // without a body the casts over their components; null means the collider is static.
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (!bodiesOnObject.contains(o)) continue;
        for (auto& c : o->Components()) {
            auto* b = dynamic_cast<RigidBody*>(c.get());
            if (b && b->physics == &owner) return &Record(*b);
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::Detach(ColliderRecord& r) {
    if (!r.body) return;
    std::erase_if(r.body->attached, [&](const AttachedCollider& a) { return a.record == &r; });
    r.body->partsDirty = true;
    r.body = nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderRecord& r, BodyRecord* b) {
    // Leaving the old body first keeps a record in at most one attached list.
    Detach(r);
    r.body = b;
    if (b) {
        b->attached.push_back({&r});
        b->partsDirty = true;
    }
    r.collider->attachedBody = b ? Ref<RigidBody>(b->body) : Ref<RigidBody>();
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::Impl::SyncCollider(ColliderRecord& r, bool readd) {
    Collider& c = *r.collider;
    r.waiting = false;  // brought up to date here, wherever it was listed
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
    // The pose is worked out here when it moved, or below when a proxy needs it though it
    // did not: the record keeps none, and an unchanged pose version gives the same pose.
    Vec3 position{0, 0, 0};
    Quat rotation = QuatIdentity;
    bool posed = false;
    if (moved && r.fieldsOk) {  // a bad centre would read as a bad pose too
        r.poseVersion = pv;
        position = r.transform->TransformPoint(c.center);
        rotation = r.transform->Rotation();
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
            posed = true;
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

    bool wanted = r.fieldsOk && r.poseOk && (!r.body || r.body->detect);
    if (!wanted) {
        if (r.proxy != PhysicsBackend::None) {
            backend.RemoveProxy(r.proxy);
            r.proxy = PhysicsBackend::None;
            if (r.body) r.body->partsDirty = true;
        }
        return;
    }
    bool add = r.proxy == PhysicsBackend::None;
    bool part = r.body && r.body->simulated && (moved || add || readd);
    if (!posed && (add || part)) {
        position = r.transform->TransformPoint(c.center);
        rotation = r.transform->Rotation();
    }
    if (add || reshape || readd) SetPairGroup(r);
    if (add) {
        r.proxy = backend.AddProxy(r, c.ScaledShape(r.scale), position, rotation, r.motion, r.trigger);
        if (r.body) r.body->partsDirty = true;
    } else {
        if (reshape) {
            backend.ReshapeProxy(r.proxy, c.ScaledShape(r.scale), position, rotation);
            if (r.body) r.body->partsDirty = true;
        } else if (moved) {
            backend.MoveProxy(r.proxy, position, rotation);
        }
        if (readd) backend.ReaddProxy(r.proxy, r.motion, r.trigger);
    }
    if (part) {
        Transform& bt = *r.body->transform;
        Quat inverse = glm::inverse(bt.Rotation());
        Vec3 partPosition = inverse * (position - bt.Position());
        Quat partRotation = inverse * rotation;
        auto a = std::find_if(r.body->attached.begin(), r.body->attached.end(),
                              [&](const AttachedCollider& e) { return e.record == &r; });
        if (!Near(partPosition, a->partPosition) || !Near(partRotation, a->partRotation)) {
            a->partPosition = partPosition;
            a->partRotation = partRotation;
            r.body->partsDirty = true;
        }
    }
}

void PhysicsWorld::Impl::SyncBody(BodyRecord& b, bool readd) {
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
        // SyncAll compares epochs after its pass over the bodies, so this sends every collider
        // through SyncCollider in the same sync.
        NextAttachEpoch();  // its colliders change how they move
    }
    if (!simulated) {
        if (b.id != PhysicsBackend::None) {
            backend.RemoveBody(b.id);
            b.id = PhysicsBackend::None;
        }
        // Pushes given to a kinematic body are dropped, or they would all act at once when it
        // becomes simulated.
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
        // Unlike the kinematic case, pending pushes and a set velocity are kept here and reach the
        // body made once the pose is finite.
        if (b.id != PhysicsBackend::None) {
            backend.RemoveBody(b.id);
            b.id = PhysicsBackend::None;
        }
        return;
    }
    if (b.id == PhysicsBackend::None) {
        b.id = backend.AddBody(b, position, rotation);
        // AddBody was given this pose, so the teleport below is skipped. The new body still needs
        // its parts and the velocity held in the component, hence the two flags.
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
    // Velocity goes before the pushes, so a velocity change asked for in the same frame adds to it
    // instead of being overwritten.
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

void PhysicsWorld::Impl::RebuildParts(BodyRecord& b) {
    b.partsDirty = false;
    // Clearing the flag without a back-end body loses nothing: SyncBody sets it again when it
    // makes one.
    if (b.id == PhysicsBackend::None) return;
    parts.clear();
    // Parts in creation order, so a body is built the same way every run.
    std::sort(b.attached.begin(), b.attached.end(), [](const AttachedCollider& x, const AttachedCollider& y) {
        // Slots of removed colliders are handed out again, so they would not give creation order;
        // the running number does.
        return x.record->order < y.record->order;
    });
    for (const AttachedCollider& a : b.attached) {
        const ColliderRecord& r = *a.record;
        if (r.proxy != PhysicsBackend::None && !r.trigger)
            parts.push_back({r.collider->ScaledShape(r.scale), a.partPosition, a.partRotation});
    }
    // ShouldPair reads this: a body with no solid part, such as one with triggers alone, pairs
    // with nothing itself.
    b.hasParts = !parts.empty();
    RigidBody& rb = *b.body;
    backend.SetBody(b.id, parts, rb.mass, rb.useGravity, rb.freezeRotation);
}

void PhysicsWorld::Impl::SyncAll() {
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
        waiting.clear();
        waitingKept = 0;
        colliders.ForEach([&](ColliderRecord& r) {
            r.queued = false;
            if (r.collider) SyncCollider(r, readd);
        });
    } else {
        // Only the colliders told of a change; resting ones cost nothing.
        syncing.swap(queue);
        for (std::size_t i = 0; i < syncing.size(); ++i) {
            // The records and transforms of moved colliders lie all over memory, and each is
            // first read here: ask for those a few entries on while this one is worked on.
            if (i + 2 * Lookahead < syncing.size()) PrefetchWhole(&colliders[syncing[i + 2 * Lookahead]]);
            if (i + Lookahead < syncing.size()) {
                const ColliderRecord& ahead = colliders[syncing[i + Lookahead]];
                if (ahead.transform) {
                    PrefetchWhole(ahead.transform);
                    PrefetchWhole(ahead.object);
                    PrefetchWhole(ahead.collider);
                }
            }
            ColliderRecord& r = colliders[syncing[i]];
            r.queued = false;
            if (r.collider) SyncCollider(r, false);
        }
        syncing.clear();
    }
    bodies.ForEach([&](BodyRecord& b) {
        if (b.body && b.partsDirty) RebuildParts(b);
    });
    // Something that could pair with a settled collider came: the waiting moves go in now,
    // before the step's passes look for what is near.
    quiet = !backend.AnyCanPair(detail::Group::Solid, detail::Group::TriggerOnBody | detail::Group::Body);
    if (!quiet)
        SyncWaiting();
    else if (waiting.size() > 2 * waitingKept + 1024)
        KeepWaiting();
}

void PhysicsWorld::Impl::KeepWaiting() {
    std::size_t kept = 0;
    for (std::uint32_t slot : waiting) {
        ColliderRecord& r = colliders[slot];
        if (!r.waiting) continue;
        r.waiting = false;  // marks the slot as kept, so a second entry of it is dropped
        waiting[kept++] = slot;
    }
    waiting.resize(kept);
    for (std::uint32_t slot : waiting) colliders[slot].waiting = true;
    waitingKept = kept;
    // Room up to the next cut and no more: at most about 8 bytes a collider.
    waiting.reserve(2 * kept + 1025);
}

void PhysicsWorld::Impl::SyncWaiting() {
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        ColliderRecord& r = colliders[waiting[i]];
        if (r.waiting && r.collider) SyncCollider(r, false);
    }
    waiting.clear();
    waitingKept = 0;
}

void PhysicsWorld::SyncTransforms() {
    impl->SyncAll();
}

void PhysicsWorld::SyncObject(SceneObject& object) {
    // This touches colliders only: bodies are not synced, and parts marked dirty wait for the next
    // SyncAll. Queued colliders stay queued and are looked at again then.
    for (Collider* c : object.GetComponentsInChildren<Collider>())
        if (c->physics == this) impl->SyncCollider(impl->Record(*c), false);
}

}  // namespace kiln
