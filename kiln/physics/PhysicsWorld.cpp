// The physics world as a service: settings, the records of colliders and bodies as they come
// and go, and the pair rules the broadphase asks. Sync, the step and the queries have files
// of their own (PhysicsSync.cpp, PhysicsStep.cpp, PhysicsQueries.cpp).

#include "kiln/physics/PhysicsWorld.h"

#include <algorithm>

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/PhysicsRecords.h"
#include "kiln/physics/PhysicsSettings.h"
#include "kiln/physics/RigidBody.h"

namespace kiln {

namespace detail {

void SetPairGroup(ColliderRecord& r) {
    using namespace Group;
    if (r.trigger) {
        r.pairGroup = r.body ? TriggerOnBody : Trigger;
        r.pairMask = r.body ? Solid | SolidOnKinematic | SolidOnSimulated | Trigger | TriggerOnBody
                            : SolidOnKinematic | SolidOnSimulated | TriggerOnBody;
    } else if (!r.body) {
        r.pairGroup = Solid;
        r.pairMask = TriggerOnBody | Group::Body;
    } else if (r.body->simulated) {
        r.pairGroup = SolidOnSimulated;
        r.pairMask = Trigger | TriggerOnBody;
    } else {
        r.pairGroup = SolidOnKinematic;
        r.pairMask = Trigger | TriggerOnBody | Group::Body;
    }
}

}  // namespace detail

// ---------------------------------------------------------------- the pair rules (see TriggerPairs.h)

bool PhysicsWorld::Impl::ShouldPair(const PhysicsEntry& x, const PhysicsEntry& y) const {
    const LayerMatrix& matrix = owner.layers;
    if (x.kind == PhysicsEntry::Kind::Body && y.kind == PhysicsEntry::Kind::Body) {
        auto& a = static_cast<const BodyRecord&>(x);
        auto& b = static_cast<const BodyRecord&>(y);
        return a.detect && b.detect && a.hasParts && b.hasParts && matrix.Interact(a.layer, b.layer);
    }
    if (x.kind == PhysicsEntry::Kind::Body || y.kind == PhysicsEntry::Kind::Body) {
        // A simulated body meets solids that are not simulated themselves: static ones and
        // those of kinematic bodies. Its own colliders' proxies stand for it in trigger pairs.
        auto& d = static_cast<const BodyRecord&>(x.kind == PhysicsEntry::Kind::Body ? x : y);
        auto& c = static_cast<const ColliderRecord&>(x.kind == PhysicsEntry::Kind::Body ? y : x);
        if (!d.detect || !d.hasParts || c.trigger || c.body == &d) return false;
        if (c.body && c.body->simulated) return false;
        return matrix.Interact(d.layer, c.layer);
    }
    auto& a = static_cast<const ColliderRecord&>(x);
    auto& b = static_cast<const ColliderRecord&>(y);
    if (!a.trigger && !b.trigger) return false;
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    return matrix.Interact(a.layer, b.layer);
}

// ---------------------------------------------------------------- the colliders told of their changes

void PhysicsWorld::Impl::Queue(ColliderRecord& r, std::uint32_t slot) {
    if (r.queued) return;
    r.queued = true;
    queue.push_back(slot);
}

void PhysicsWorld::Impl::TransformChanged(Transform& t) {
    for (std::uint32_t slot = t.WatchTag(); slot < colliders.size();) {
        ColliderRecord& r = colliders[slot];
        if (r.transform != &t) break;
        if (quiet && r.pairGroup == detail::Group::Solid && r.proxy != PhysicsBackend::None && !r.queued) {
            // A settled kind of collider where nothing can pair with it: its move waits.
            if (!r.waiting) {
                r.waiting = true;
                waiting.push_back(slot);
            }
        } else {
            Queue(r, slot);
        }
        slot = r.nextOnTransform;
    }
}

void PhysicsWorld::Impl::Prefetch(const Transform& t) const {
    if (t.WatchTag() < colliders.size()) __builtin_prefetch(&colliders[t.WatchTag()]);
}

void PhysicsWorld::Impl::Watch(ColliderRecord& r, std::uint32_t slot) {
    std::uint32_t head = r.transform->WatchTag();
    bool listed = head < colliders.size() && colliders[head].transform == r.transform;
    r.nextOnTransform = listed ? head : NoSlot;
    r.transform->SetWatchTag(slot);
}

void PhysicsWorld::Impl::Unwatch(ColliderRecord& r, std::uint32_t slot) {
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

void PhysicsWorld::Impl::RemoveRecord(ColliderRecord& r, bool transformAlive) {
    Detach(r);
    if (transformAlive) Unwatch(r, r.collider->slot);
    if (r.proxy != PhysicsBackend::None) backend.RemoveProxy(r.proxy);
    std::uint32_t slot = r.collider->slot;
    r.collider->physics = nullptr;
    r = ColliderRecord();
    freeColliders.push_back(slot);
    --colliderCount;
}

void PhysicsWorld::Impl::RemoveRecord(BodyRecord& b) {
    for (const AttachedCollider& a : b.attached) {
        ColliderRecord* r = a.record;
        // The next sync finds a body above it, if any; until then it belongs to none.
        r->body = nullptr;
        r->collider->attachedBody = Ref<RigidBody>();
        r->attachEpoch = NoEpoch;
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
            impl->Record(*c).attachEpoch = NoEpoch;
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
    impl->NextAttachEpoch();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.physics != this) return;
    impl->Record(c).fieldsChanged = true;
    impl->Queue(impl->Record(c), c.slot);
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) const {
    if (impl->Record(c).waiting) impl->SyncWaiting();
    const ColliderRecord& r = impl->Record(c);
    if (r.proxy == PhysicsBackend::None) return {c.GetTransform().Position(), Vec3(0)};
    // The proxy's box, as the last sync left it: only the sync moves or resizes a proxy.
    return impl->backend.ProxyBounds(r.proxy);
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

}  // namespace kiln
