// Resting boxes: which boxes stay out of Bullet, and when they come back (see the note in
// BulletBackendState.h).

#include "kiln/physics/bullet/BulletBackendState.h"

namespace kiln::detail {

// Moves still boxes between two homes: a live Bullet object, or an entry in the resting store. A
// change restarts a box's quiet time and queues it in `settling`; Settle later rests it if nothing
// that could pair with it is near. WakeForTriggers and WakeForBodies bring boxes back as objects
// where something moved or is about to move. The flags `settling` and `seerQueued` mirror
// membership of their lists, so an id is queued once; whoever drops an id must clear its flag.
void PhysicsBackend::Impl::Changed(Id id) {
    Proxy& p = Get(id);
    p.changed = steps;
    // The handle belongs to the live object, so this must not be called for a box that is resting.
    const btBroadphaseProxy* h = p.object->getBroadphaseHandle();
    if (p.mayRest && !p.settling) {
        p.settling = true;
        settling.push_back(id);
    }
    if (!p.seerQueued && SeesResting(h->m_collisionFilterGroup, h->m_collisionFilterMask)) {
        p.seerQueued = true;
        movedSeers.push_back(id);
    }
}

void PhysicsBackend::Impl::Wake(Id id) {
    Proxy& p = Get(id);
    if (p.object || !resting.Contains(id)) return;
    // Leaves the store before the object is made, so the box is never in both and found twice by a
    // query.
    resting.Remove(id);
    MakeObject(id);
}

void PhysicsBackend::Impl::MakeObject(Id id) {
    Proxy& p = Get(id);
    auto box = std::make_unique<btBoxShape>(ToBt(p.boxSize));
    // Must come before the dimensions are set, because setMargin recomputes them from the old
    // margin and could leave a rounding difference.
    box->setMargin(0);
    box->setImplicitShapeDimensions(ToBt(p.boxSize));  // exactly the size it rested with
    p.object = std::make_unique<ProxyObject>();
    p.object->shape = std::move(box);
    p.object->setCollisionShape(p.object->shape.get());
    p.object->setUserPointer(p.entry);
    p.object->setWorldTransform(Pose(p.position, p.rotation));
    p.object->setCollisionFlags(FlagsFor(ProxyMotion::Static, false));
    InsertAs(*p.object, p.group, p.mask);
    // Back among the boxes that may rest once nothing is near.
    p.changed = steps;
    if (!p.settling) {
        p.settling = true;
        settling.push_back(id);
    }
}

// Gives a box that has no object its first home. Its size, pose, group and mask must already be in
// the proxy, since both outcomes read them from there.
void PhysicsBackend::Impl::Place(Id id) {
    Proxy& p = Get(id);
    btVector3 lo, hi;
    RestingBounds(id, lo, hi);
    // The box Bullet would keep for it, with its contact threshold.
    lo -= ContactThreshold();
    hi += ContactThreshold();
    if (AnythingNear(lo, hi, p.group, p.mask)) {
        MakeObject(id);
        return;
    }
    Keep(id, lo, hi);
}

void PhysicsBackend::Impl::Keep(Id id, const btVector3& lo, const btVector3& hi) {
    const Proxy& p = Get(id);
    resting.Add(id, FromBt(lo), FromBt(hi));
    // Bits are only added here and Wake doesn't take them out, so these unions may cover more than
    // the boxes now resting.
    restGroups |= p.group;
    restMasks |= p.mask;
}

void PhysicsBackend::Impl::Rest(Id id) {
    Proxy& p = Get(id);
    const btBroadphaseProxy* h = p.object->getBroadphaseHandle();
    // Everything read from the handle and the shape is copied before the object is removed, as
    // removal destroys the handle. The object itself is freed last, because the world holds a
    // plain pointer to it.
    p.group = h->m_collisionFilterGroup;
    p.mask = h->m_collisionFilterMask;
    p.boxSize = FromBt(static_cast<btBoxShape&>(*p.object->shape).getImplicitShapeDimensions());
    // Bullet's own box for it (with the contact threshold), as its tree of still boxes holds it.
    Keep(id, h->m_aabbMin, h->m_aabbMax);
    world.removeCollisionObject(p.object.get());
    p.object.reset();
}

namespace {

struct NearTest : btBroadphaseAabbCallback {
    NearTest(int g, int m) : group(g), mask(m) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // Both sides must accept each other. Group 1 with mask 2 meets a proxy of group 2 with
        // mask 1, but not one of group 2 with mask 4, since 1 & 4 is 0.
        if ((proxy->m_collisionFilterGroup & mask) && (group & proxy->m_collisionFilterMask)) found = true;
        return !found;
    }
    int group, mask;
    bool found = false;
};

}  // namespace

bool PhysicsBackend::Impl::AnythingNear(const btVector3& lo, const btVector3& hi, int group, int mask) {
    if (!broadphase.AnyCanPair(group, mask)) return false;  // nothing in Bullet could, anywhere
    // WakeAround widens by the same margin, so the distance that keeps a box from resting is also
    // the one that wakes it.
    btVector3 margin(WakeMargin, WakeMargin, WakeMargin);
    NearTest test(group, mask);
    broadphase.aabbTest(lo - margin, hi + margin, test);
    return test.found;
}

void PhysicsBackend::Impl::WakeAround(btVector3 lo, btVector3 hi, int group, int mask) {
    if (resting.Size() == 0) return;
    btVector3 margin(WakeMargin, WakeMargin, WakeMargin);
    found.clear();
    resting.Find(FromBt(lo - margin), FromBt(hi + margin), found);
    // The ids were copied into `found` first, because Wake removes entries from the store that was
    // searched.
    for (Id id : found) {
        const Proxy& p = Get(id);
        if ((p.group & mask) && (group & p.mask)) Wake(id);
    }
}

void PhysicsBackend::Impl::WakeForTriggers() {
    for (Id id : movedSeers) {
        Proxy& p = Get(id);
        // Cleared even when the object is gone, so that a later change can queue the id again.
        p.seerQueued = false;
        if (!p.object) continue;  // removed since
        const btBroadphaseProxy* h = p.object->getBroadphaseHandle();
        WakeAround(h->m_aabbMin, h->m_aabbMax, h->m_collisionFilterGroup, h->m_collisionFilterMask);
    }
    movedSeers.clear();
}

void PhysicsBackend::Impl::WakeForBodies(float step) {
    if (resting.Size() == 0) return;
    const btVector3 threshold = ContactThreshold();
    for (Body& b : bodies) {
        // Sleeping bodies are skipped, so one lying beside a resting box doesn't keep waking it.
        if (!b.body || !b.body->isActive()) continue;
        btRigidBody& body = *b.body;
        const btBroadphaseProxy* h = body.getBroadphaseHandle();
        if (!h || !SeesResting(h->m_collisionFilterGroup, h->m_collisionFilterMask)) continue;
        // Where it is and where the step can take it: the speed it will have after gravity and
        // the pushes of this step, for the whole step.
        btVector3 velocity =
            body.getLinearVelocity() + (body.getGravity() + body.getTotalForce() * body.getInvMass()) * step;
        btTransform predicted;
        btTransformUtil::integrateTransform(body.getWorldTransform(), velocity, body.getAngularVelocity(),
                                            step, predicted);
        btVector3 lo, hi, lo2, hi2;
        body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
        body.getCollisionShape()->getAabb(predicted, lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
        WakeAround(lo - threshold, hi + threshold, h->m_collisionFilterGroup, h->m_collisionFilterMask);
    }
}

// Filters the list in place: ids still waiting are moved down over dropped ones. If B leaves A, B,
// C, then C is written to index 1 and the list is cut to two.
void PhysicsBackend::Impl::Settle() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < settling.size(); ++i) {
        Id id = settling[i];
        Proxy& p = Get(id);
        if (!p.object || !p.mayRest) {  // resting, gone, or changed into what may not rest
            p.settling = false;
            continue;
        }
        // A box that is too recent or has a neighbour stays listed and is tried again on the next
        // call.
        if (steps - p.changed >= QuietSteps) {
            const btBroadphaseProxy* h = p.object->getBroadphaseHandle();
            if (!AnythingNear(h->m_aabbMin, h->m_aabbMax, h->m_collisionFilterGroup,
                              h->m_collisionFilterMask)) {
                Rest(id);
                p.settling = false;
                continue;
            }
        }
        settling[kept++] = id;
    }
    settling.resize(kept);
}

btCollisionObject& PhysicsBackend::Impl::StandIn(Id id) {
    const Proxy& p = Get(id);
    standInShape.setImplicitShapeDimensions(ToBt(p.boxSize));
    standIn.setWorldTransform(Pose(p.position, p.rotation));
    standIn.setUserPointer(p.entry);
    return standIn;
}

void PhysicsBackend::Impl::RestingBounds(Id id, btVector3& lo, btVector3& hi) {
    btCollisionObject& o = StandIn(id);
    standInShape.getAabb(o.getWorldTransform(), lo, hi);
}

}  // namespace kiln::detail
