// The only file of the game that includes Bullet. See PhysicsBackend.h for what it offers.
//
// Bullet pitfalls handled here:
// - Box shapes get a zero collision margin: with Bullet's default margin their corners are
//   rounded and rotated box casts come out a few millimetres short.
// - Proxies are never "active" for Bullet (DISABLE_SIMULATION), so its per-pass AABB update
//   skips them; the physics world moves them and their AABBs itself. A pass over 5,000 resting
//   bricks then costs nothing per brick.
// - Boxes that nothing near can pair with stay out of Bullet: a static solid box (a brick)
//   pairs only with triggers of bodies and with simulated bodies, never with its own kind, so
//   while none of those is near it is a small record in `RestingBoxes`, without an object,
//   shape or broadphase proxy; it is made, moved and resized there. It comes into Bullet
//   ("wakes") before anything that can pair with it comes near: a moved trigger before the
//   trigger pass, an awake body before the bodies' pass (by as far as the body can go in the
//   step), and a box made or moved next to one at once. Once unchanged for a few steps with
//   nothing near, it leaves again. Queries look at the records through a stand-in object,
//   so they wake nothing. Trigger pairs, contacts and query answers are Bullet's own; only
//   the world's bounds lack the slack Bullet's tree adds around moving boxes.
// - Two detection passes share one pair cache: the bodies' pass (inside the simulation step)
//   works only pairs with a simulated body, the trigger pass only collider pairs. The dispatcher
//   decides that in `needsCollision`; pairs it skips keep their contacts for the other pass.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "kiln/physics/PhysicsBackend.h"
#include "kiln/physics/RestingBoxes.h"

namespace kiln::detail {
namespace {

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

PhysicsEntry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}

std::unique_ptr<btConvexShape> MakeShape(const CollisionShape& s) {
    if (s.kind == ShapeKind::Box) {
        auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        box->setMargin(0);
        return box;
    }
    if (s.length <= 1e-6f) return std::make_unique<btSphereShape>(s.radius);
    switch (s.axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(s.radius, s.length);
        case 2: return std::make_unique<btCapsuleShapeZ>(s.radius, s.length);
        default: return std::make_unique<btCapsuleShape>(s.radius, s.length);
    }
}

int FlagsFor(ProxyMotion motion, bool trigger) {
    int flags = motion == ProxyMotion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                              : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger || motion == ProxyMotion::FollowsBody) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}

struct FilterCallback : btOverlapFilterCallback {
    explicit FilterCallback(const PairFilter& f) : filter(f) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Most boxes that meet are resting bricks next to each other, which never pair: the
        // groups say so without a look at the entries behind them.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        PhysicsEntry* a = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        PhysicsEntry* b = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && filter.ShouldPair(*a, *b);
    }
    const PairFilter& filter;
};

class Dispatcher : public btCollisionDispatcher {
public:
    enum class Pass { Bodies, Triggers };
    using btCollisionDispatcher::btCollisionDispatcher;
    Pass pass = Pass::Triggers;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        PhysicsEntry* ea = EntryOf(a);
        PhysicsEntry* eb = EntryOf(b);
        if (!ea || !eb) return false;
        bool bodies = ea->kind == PhysicsEntry::Kind::Body || eb->kind == PhysicsEntry::Kind::Body;
        if (pass == Pass::Triggers) return !bodies;
        return bodies && (a->isActive() || b->isActive());
    }
};

/// Bullet's own pass over every object's box each detection pass reads all 5,000 resting
/// bricks; here only awake simulated bodies move by themselves (proxies are moved by the
/// physics world, which updates their boxes as it goes).
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) updateSingleAabb(body);
        }
    }
};

/// Bullet's broadphase, counting its proxies by their filter group and mask, so a test for
/// anything near that can pair with a box can answer no at once where nothing in Bullet could
/// pair with it at all (bricks in a yard where no trigger of a body or simulated body is).
class Broadphase : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* user,
                                   int group, int mask, btDispatcher* dispatcher) override {
        Count(group, mask, +1);
        return btDbvtBroadphase::createProxy(lo, hi, shapeType, user, group, mask, dispatcher);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        Count(proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask, -1);
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    /// Whether any proxy could pair with one of `group` and `mask`, wherever it is.
    bool AnyCanPair(int group, int mask) const {
        for (const Filter& f : filters)
            if (f.count > 0 && (f.group & mask) && (group & f.mask)) return true;
        return false;
    }

private:
    struct Filter {
        int group, mask;
        std::int64_t count;
    };
    void Count(int group, int mask, int by) {
        for (Filter& f : filters)
            if (f.group == group && f.mask == mask) {
                f.count += by;
                return;
            }
        filters.push_back({group, mask, by});
    }
    /// A handful: the filters are the broadphase groups' (resting solid, trigger, body, ...).
    std::vector<Filter> filters;
};

/// How far Bullet's box of a still object reaches beyond its shape: contacts are kept up to
/// this distance.
btVector3 ContactThreshold() {
    return {gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold};
}

/// How near (in units, beyond the boxes Bullet keeps) something that can pair with a resting
/// box wakes it; more than the broadphase's own slack, so no pair Bullet would have made or
/// kept waits for a wake.
constexpr float WakeMargin = 0.25f;
/// Steps a box in Bullet stays unchanged before it may leave: one moving by a trigger does not
/// go out and in on every step.
constexpr std::uint32_t QuietSteps = 4;

/// A proxy's Bullet object with the shape it owns.
struct ProxyObject : btCollisionObject {
    std::unique_ptr<btConvexShape> shape;
};

/// One collider's proxy: its Bullet object, or while it rests what it takes to make it again.
/// Every brick has one, so the fields are ordered to leave no gaps (72 bytes).
struct Proxy {
    std::unique_ptr<ProxyObject> object;  ///< nullptr while resting (or a free slot)
    PhysicsEntry* entry = nullptr;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 boxSize{0, 0, 0};  ///< a resting box's half extents, as its shape had them
    std::uint32_t changed = 0;  ///< the step of its last move, reshape or re-add
    std::int16_t group = 0, mask = 0;  ///< a resting box's broadphase group and mask
    bool mayRest = false;  ///< static, solid, a box, never pairing with its own group
    bool settling = false;  ///< on the list of boxes that may rest
    bool seerQueued = false;  ///< on the list of moved things that can pair with resting boxes
};

struct Body {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    std::unique_ptr<btSphereShape> placeholder;  ///< a body without solids still falls
    bool hasParts = false;
};

}  // namespace

struct PhysicsBackend::Impl {
    explicit Impl(const PairFilter& f)
        : filterCallback(f),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filterCallback);
        world.setForceUpdateAllAabbs(false);
        // Moved proxies find their new pairs together at the step, not each on its own move:
        // with hundreds of bricks in flight that is a third less work per step.
        broadphase.m_deferedcollide = true;
        world.getSolverInfo().m_numIterations = 10;
        standInShape.setMargin(0);
        standIn.setCollisionShape(&standInShape);
    }
    ~Impl() {
        for (auto& p : proxies)
            if (p.object) world.removeCollisionObject(p.object.get());
        for (auto& b : bodies)
            if (b.body) world.removeRigidBody(b.body.get());
    }

    btCollisionObject& Object(Id id) {
        Wake(id);
        return *proxies[static_cast<std::size_t>(id)].object;
    }
    Proxy& Get(Id id) { return proxies[static_cast<std::size_t>(id)]; }
    Body& GetBody(Id id) { return bodies[static_cast<std::size_t>(id)]; }

    void Insert(btCollisionObject& o) {
        // The filter callback answers every pair, the entry's group and mask first.
        PhysicsEntry& e = *EntryOf(&o);
        InsertAs(o, e.pairGroup, e.pairMask);
    }
    void InsertAs(btCollisionObject& o, int group, int mask) {
        world.addCollisionObject(&o, group, mask);
        o.setActivationState(DISABLE_SIMULATION);
        world.updateSingleAabb(&o);
    }

    // ---- resting boxes ----

    /// Whether something of `group` and `mask` can pair with a box that rested.
    bool SeesResting(int group, int mask) const { return (group & restMasks) && (mask & restGroups); }
    void Changed(Id id);
    /// Brings a resting box back into Bullet, as it was.
    void Wake(Id id);
    void Rest(Id id);
    /// Keeps `id` in the store with the box from `lo` to `hi`.
    void Keep(Id id, const btVector3& lo, const btVector3& hi);
    /// Makes the Bullet object of a box kept out (neither in Bullet nor in the store).
    void MakeObject(Id id);
    /// Whether a box out of Bullet may move or be made without coming back: nothing it can
    /// pair with would ever look for it in the store.
    bool StaysOut(const Proxy& p) const { return !SeesResting(p.group, p.mask); }
    /// Puts a box out of Bullet at its record's pose and size in the store, or, when something
    /// that can pair with it is near, into Bullet.
    void Place(Id id);
    /// Whether anything in Bullet that can pair with `group`/`mask` reaches into the box.
    bool AnythingNear(const btVector3& lo, const btVector3& hi, int group, int mask);
    /// Wakes the resting boxes in the box that can pair with `group`/`mask`.
    void WakeAround(btVector3 lo, btVector3 hi, int group, int mask);
    /// Before the trigger pass: what moved and can pair with resting boxes sees them.
    void WakeForTriggers();
    /// Before the bodies' pass: each awake body sees the resting boxes it may reach.
    void WakeForBodies(float step);
    /// After the trigger pass: boxes unchanged for a while with nothing near leave Bullet.
    void Settle();
    /// Poses the stand-in object as resting box `id`, for a query.
    btCollisionObject& StandIn(Id id);
    void RestingBounds(Id id, btVector3& lo, btVector3& hi);

    FilterCallback filterCallback;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher;
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    std::vector<Proxy> proxies;
    std::vector<Id> freeProxies;
    std::vector<Body> bodies;
    std::vector<Id> freeBodies;
    btVector3 gravity{0, -9.81f, 0};
    /// The object each sweep hit was found on, and the resting box it stands for (or None).
    std::vector<std::pair<const btCollisionObject*, Id>> sweptObjects;

    RestingBoxes resting;
    int restGroups = 0, restMasks = 0;  ///< every group and mask a box rested with
    std::uint32_t steps = 0;  ///< trigger passes so far
    std::vector<Id> settling;  ///< awake boxes that may rest
    std::vector<Id> movedSeers;  ///< moved since the last trigger pass, can pair with resting boxes
    std::vector<Id> found;  ///< scratch: resting boxes found
    btBoxShape standInShape{btVector3(1, 1, 1)};
    btCollisionObject standIn;
};

void PhysicsBackend::Impl::Changed(Id id) {
    Proxy& p = Get(id);
    p.changed = steps;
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
    resting.Remove(id);
    MakeObject(id);
}

void PhysicsBackend::Impl::MakeObject(Id id) {
    Proxy& p = Get(id);
    auto box = std::make_unique<btBoxShape>(ToBt(p.boxSize));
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
    restGroups |= p.group;
    restMasks |= p.mask;
}

void PhysicsBackend::Impl::Rest(Id id) {
    Proxy& p = Get(id);
    const btBroadphaseProxy* h = p.object->getBroadphaseHandle();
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
        if ((proxy->m_collisionFilterGroup & mask) && (group & proxy->m_collisionFilterMask)) found = true;
        return !found;
    }
    int group, mask;
    bool found = false;
};

}  // namespace

bool PhysicsBackend::Impl::AnythingNear(const btVector3& lo, const btVector3& hi, int group, int mask) {
    if (!broadphase.AnyCanPair(group, mask)) return false;  // nothing in Bullet could, anywhere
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
    for (Id id : found) {
        const Proxy& p = Get(id);
        if ((p.group & mask) && (group & p.mask)) Wake(id);
    }
}

void PhysicsBackend::Impl::WakeForTriggers() {
    for (Id id : movedSeers) {
        Proxy& p = Get(id);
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

void PhysicsBackend::Impl::Settle() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < settling.size(); ++i) {
        Id id = settling[i];
        Proxy& p = Get(id);
        if (!p.object || !p.mayRest) {  // resting, gone, or changed into what may not rest
            p.settling = false;
            continue;
        }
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

PhysicsBackend::PhysicsBackend(const PairFilter& filter) : impl(std::make_unique<Impl>(filter)) {}
PhysicsBackend::~PhysicsBackend() = default;

// ---------------------------------------------------------------- proxies

PhysicsBackend::Id PhysicsBackend::AddProxy(PhysicsEntry& entry, const CollisionShape& shape, Vec3 position,
                                            Quat rotation, ProxyMotion motion, bool trigger) {
    Id id;
    if (!impl->freeProxies.empty()) {
        id = impl->freeProxies.back();
        impl->freeProxies.pop_back();
    } else {
        id = static_cast<Id>(impl->proxies.size());
        impl->proxies.emplace_back();
    }
    Proxy& p = impl->Get(id);
    p.entry = &entry;
    p.position = position;
    p.rotation = rotation;
    p.mayRest = motion == ProxyMotion::Static && !trigger && shape.kind == ShapeKind::Box &&
                !(entry.pairGroup & entry.pairMask);
    p.group = entry.pairGroup;
    p.mask = entry.pairMask;
    p.changed = impl->steps;
    if (p.mayRest && impl->StaysOut(p)) {
        // A box that can pair only with what is not near it starts out of Bullet, with the
        // size Bullet's box shape would take.
        btBoxShape box(ToBt(shape.halfExtents));
        box.setMargin(0);
        p.boxSize = FromBt(box.getImplicitShapeDimensions());
        impl->Place(id);
        if (p.object) impl->Changed(id);
        return id;
    }
    p.object = std::make_unique<ProxyObject>();
    p.object->shape = MakeShape(shape);
    p.object->setCollisionShape(p.object->shape.get());
    p.object->setUserPointer(&entry);
    p.object->setWorldTransform(Pose(position, rotation));
    p.object->setCollisionFlags(FlagsFor(motion, trigger));
    impl->Insert(*p.object);
    impl->Changed(id);
    return id;
}

void PhysicsBackend::RemoveProxy(Id id) {
    Proxy& p = impl->Get(id);
    if (p.object) {
        impl->world.removeCollisionObject(p.object.get());
        p.object.reset();
    } else {
        impl->resting.Remove(id);
    }
    // The lists it may be on drop it when they next look (their flags stay with the slot).
    p.mayRest = false;
    impl->freeProxies.push_back(id);
}

void PhysicsBackend::MoveProxy(Id id, Vec3 position, Quat rotation) {
    Proxy& p = impl->Get(id);
    p.position = position;
    p.rotation = rotation;
    if (!p.object && impl->StaysOut(p)) {
        impl->resting.Remove(id);
        impl->Place(id);
        if (!p.object) return;
    } else if (!p.object) {
        impl->Wake(id);  // at its new pose, as Bullet would take a still box that moves
    } else {
        p.object->setWorldTransform(Pose(position, rotation));
        impl->world.updateSingleAabb(p.object.get());
    }
    impl->Changed(id);
}

void PhysicsBackend::ReshapeProxy(Id id, const CollisionShape& shape, Vec3 position, Quat rotation) {
    Proxy& p = impl->Get(id);
    p.position = position;
    p.rotation = rotation;
    if (!p.object && shape.kind == ShapeKind::Box && impl->StaysOut(p)) {
        p.boxSize = shape.halfExtents;  // as a box resized in place takes it
        impl->resting.Remove(id);
        impl->Place(id);
        if (p.object) impl->Changed(id);
        return;
    }
    if (!p.object) {
        // It comes back with the new shape and pose; a new proxy has no pairs to clean.
        if (shape.kind == ShapeKind::Box) p.boxSize = shape.halfExtents;
        impl->Wake(id);
        if (shape.kind != ShapeKind::Box) {
            p.object->shape = MakeShape(shape);
            p.object->setCollisionShape(p.object->shape.get());
            impl->world.updateSingleAabb(p.object.get());
        }
        p.mayRest = p.mayRest && shape.kind == ShapeKind::Box;
        impl->Changed(id);
        return;
    }
    ProxyObject& o = *p.object;
    // A box keeps its shape and only takes the new size: a scale animation then resizes it
    // every frame without making a shape or leaving the broadphase. Any other shape is made
    // anew, in place too.
    std::unique_ptr<btConvexShape> old;
    if (shape.kind == ShapeKind::Box && o.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        static_cast<btBoxShape&>(*o.shape).setImplicitShapeDimensions(ToBt(shape.halfExtents));  // margin 0
    } else {
        old = std::exchange(o.shape, MakeShape(shape));
        o.setCollisionShape(o.shape.get());
    }
    // The pairs stay; their contacts and collision algorithms were worked out for the old
    // shape, so the next pass works them out afresh (Bullet's own advice for a shape changed
    // in the world).
    btOverlappingPairCache& pairs = *impl->broadphase.getOverlappingPairCache();
    pairs.cleanProxyFromPairs(o.getBroadphaseHandle(), &impl->dispatcher);
    o.setWorldTransform(Pose(position, rotation));
    impl->world.updateSingleAabb(&o);
    const btBroadphaseProxy* h = o.getBroadphaseHandle();
    p.mayRest = (o.getCollisionFlags() == FlagsFor(ProxyMotion::Static, false)) &&
                shape.kind == ShapeKind::Box && !(h->m_collisionFilterGroup & h->m_collisionFilterMask);
    impl->Changed(id);
}

void PhysicsBackend::ReaddProxy(Id id, ProxyMotion motion, bool trigger) {
    Proxy& p = impl->Get(id);
    const PhysicsEntry& e = *p.entry;
    bool mayRest = motion == ProxyMotion::Static && !trigger && !(e.pairGroup & e.pairMask);
    if (!p.object && mayRest) {
        // Still a resting box: it takes its new group and mask and stays out, unless something
        // that pairs with them is near (a new rule of pairs changes no box's neighbours).
        btVector3 lo, hi;
        impl->RestingBounds(id, lo, hi);
        if (!impl->AnythingNear(lo - ContactThreshold(), hi + ContactThreshold(), e.pairGroup, e.pairMask)) {
            p.group = e.pairGroup;
            p.mask = e.pairMask;
            impl->restGroups |= p.group;
            impl->restMasks |= p.mask;
            return;
        }
    }
    btCollisionObject& o = impl->Object(id);
    impl->world.removeCollisionObject(&o);
    o.setCollisionFlags(FlagsFor(motion, trigger));
    impl->Insert(o);
    p.mayRest = mayRest && p.object->shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
    impl->Changed(id);
}

Bounds PhysicsBackend::ProxyBounds(Id id) const {
    btVector3 lo, hi;
    const Proxy& p = impl->Get(id);
    if (!p.object) {
        impl->RestingBounds(id, lo, hi);
    } else {
        p.object->getCollisionShape()->getAabb(p.object->getWorldTransform(), lo, hi);
    }
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

// ---------------------------------------------------------------- bodies

PhysicsBackend::Id PhysicsBackend::AddBody(PhysicsEntry& entry, Vec3 position, Quat rotation) {
    Id id;
    if (!impl->freeBodies.empty()) {
        id = impl->freeBodies.back();
        impl->freeBodies.pop_back();
    } else {
        id = static_cast<Id>(impl->bodies.size());
        impl->bodies.emplace_back();
    }
    Body& b = impl->GetBody(id);
    b.placeholder = std::make_unique<btSphereShape>(0.05f);
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.placeholder.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&entry);
    b.body->setWorldTransform(Pose(position, rotation));
    b.body->setDamping(0, 0.05f);
    impl->world.addRigidBody(b.body.get(), entry.pairGroup, entry.pairMask);
    return id;
}

void PhysicsBackend::RemoveBody(Id id) {
    Body& b = impl->GetBody(id);
    impl->world.removeRigidBody(b.body.get());
    b = Body{};
    impl->freeBodies.push_back(id);
}

void PhysicsBackend::SetBody(Id id, std::span<const BodyPart> parts, float mass, bool useGravity,
                             bool freezeRotation) {
    Body& b = impl->GetBody(id);
    impl->world.removeRigidBody(b.body.get());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    for (const BodyPart& part : parts) {
        shapes.push_back(MakeShape(part.shape));
        compound->addChildShape(Pose(part.position, part.rotation), shapes.back().get());
    }
    b.hasParts = !parts.empty();
    btVector3 inertia(1, 1, 1);
    if (b.hasParts) {
        compound->calculateLocalInertia(mass, inertia);
        b.body->setCollisionShape(compound.get());
    } else {
        b.placeholder->calculateLocalInertia(mass, inertia);
        b.body->setCollisionShape(b.placeholder.get());
    }
    b.compound = std::move(compound);
    b.shapes = std::move(shapes);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    b.body->setAngularFactor(freezeRotation ? 0.0f : 1.0f);
    if (useGravity) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    const PhysicsEntry& entry = *EntryOf(b.body.get());
    impl->world.addRigidBody(b.body.get(), entry.pairGroup, entry.pairMask);
    // addRigidBody gives every body the world's gravity; one that ignores it gets none.
    b.body->setGravity(useGravity ? impl->gravity : btVector3(0, 0, 0));
    b.body->activate(true);
}

void PhysicsBackend::TeleportBody(Id id, Vec3 position, Quat rotation) {
    btRigidBody& body = *impl->GetBody(id).body;
    body.setWorldTransform(Pose(position, rotation));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.activate(true);
    impl->world.updateSingleAabb(&body);
}

void PhysicsBackend::SetBodyVelocity(Id id, Vec3 velocity, Vec3 angularVelocity) {
    btRigidBody& body = *impl->GetBody(id).body;
    body.setLinearVelocity(ToBt(velocity));
    body.setAngularVelocity(ToBt(angularVelocity) * body.getAngularFactor());
    body.activate(true);
}

void PhysicsBackend::PushBody(Id id, Vec3 force, Vec3 velocityChange) {
    btRigidBody& body = *impl->GetBody(id).body;
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(velocityChange));
    body.applyCentralForce(ToBt(force));
    body.activate(true);
}

void PhysicsBackend::WakeBody(Id id) {
    impl->GetBody(id).body->activate(true);
}

BodyState PhysicsBackend::GetBodyState(Id id) const {
    const btRigidBody& body = *impl->bodies[static_cast<std::size_t>(id)].body;
    BodyState s;
    s.position = FromBt(body.getWorldTransform().getOrigin());
    s.rotation = FromBt(body.getWorldTransform().getRotation());
    s.velocity = FromBt(body.getLinearVelocity());
    s.angularVelocity = FromBt(body.getAngularVelocity());
    s.awake = body.isActive();
    return s;
}

void PhysicsBackend::SetGravity(Vec3 g) {
    impl->gravity = ToBt(g);
    impl->world.setGravity(impl->gravity);  // bodies that ignore gravity keep none (their flag)
}

void PhysicsBackend::StepBodies(float step) {
    impl->WakeForBodies(step);
    impl->dispatcher.pass = Dispatcher::Pass::Bodies;
    impl->world.stepSimulation(step, 0, step);
    impl->dispatcher.pass = Dispatcher::Pass::Triggers;
}

// ---------------------------------------------------------------- triggers

void PhysicsBackend::FindTouchingPairs(std::vector<std::pair<PhysicsEntry*, PhysicsEntry*>>& out) {
    impl->dispatcher.pass = Dispatcher::Pass::Triggers;
    ++impl->steps;
    impl->WakeForTriggers();
    impl->world.performDiscreteCollisionDetection();
    int n = impl->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = impl->dispatcher.getManifoldByIndexInternal(i);
        PhysicsEntry* a = EntryOf(m->getBody0());
        PhysicsEntry* b = EntryOf(m->getBody1());
        if (!a || !b || a->kind != PhysicsEntry::Kind::Collider || b->kind != PhysicsEntry::Kind::Collider)
            continue;
        // Kept contact points may lie up to Bullet's breaking threshold apart: only overlap
        // or touch counts.
        for (int p = 0; p < m->getNumContacts(); ++p) {
            if (m->getContactPoint(p).getDistance() <= 0) {
                out.emplace_back(a, b);
                break;
            }
        }
    }
    impl->Settle();
}

// ---------------------------------------------------------------- queries

namespace {

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const EntryFilter& f, std::vector<SweepHit>& o,
                   std::vector<std::pair<const btCollisionObject*, PhysicsBackend::Id>>& hitObjects)
        : filter(f), out(o), objects(hitObjects) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsEntry* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return e && filter.Accept(*e);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        SweepHit hit;
        hit.entry = EntryOf(r.m_hitCollisionObject);
        hit.fraction = r.m_hitFraction;
        hit.point = FromBt(r.m_hitPointLocal);
        hit.normal = FromBt(n);
        out.push_back(hit);
        objects.emplace_back(r.m_hitCollisionObject, restingId);
        return m_closestHitFraction;  // stays 1: every collider along the sweep is reported
    }
    const EntryFilter& filter;
    std::vector<SweepHit>& out;
    std::vector<std::pair<const btCollisionObject*, PhysicsBackend::Id>>& objects;
    PhysicsBackend::Id restingId = PhysicsBackend::None;  ///< the resting box the stand-in is
};

/// The deepest contact normal between a query shape and one object, facing the query.
struct NormalProbe : btCollisionWorld::ContactResultCallback {
    explicit NormalProbe(const btCollisionObject& q) : query(q) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (found && cp.getDistance() >= deepest) return 0;
        deepest = cp.getDistance();
        bool queryIsA = w0->getCollisionObject() == &query;
        normal = queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        pointOnOther = queryIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        found = true;
        return 0;
    }
    const btCollisionObject& query;
    btVector3 normal{0, 0, 0};
    btVector3 pointOnOther{0, 0, 0};
    btScalar deepest = 0;
    bool found = false;
};

struct ContactCollector : btCollisionWorld::ContactResultCallback {
    ContactCollector(const btCollisionObject& q, const EntryFilter& f, std::vector<OverlapHit>& o,
                     std::size_t firstNew)
        : query(q), filter(f), out(o), first(firstNew) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsEntry* e = EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return e && filter.Accept(*e);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        bool queryIsA = w0->getCollisionObject() == &query;
        PhysicsEntry* other = EntryOf(queryIsA ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!other) return 0;
        // The normal on B points from B towards A.
        btVector3 n = queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        float depth = -cp.getDistance();
        for (std::size_t i = first; i < out.size(); ++i) {
            if (out[i].entry == other) {
                if (depth > out[i].depth) out[i] = {other, FromBt(n), depth};
                return 0;
            }
        }
        out.push_back({other, FromBt(n), depth});
        return 0;
    }
    const btCollisionObject& query;
    const EntryFilter& filter;
    std::vector<OverlapHit>& out;
    std::size_t first;
};

/// Closest points against a box are a little off their true normal (GJK's tolerance); when
/// the point lies inside one face of the box, that face's normal is the exact answer.
btVector3 FaceNormal(const btCollisionObject& other, const btVector3& point, const btVector3& normal) {
    auto* box = dynamic_cast<const btBoxShape*>(other.getCollisionShape());
    if (!box) return normal;
    const btTransform& t = other.getWorldTransform();
    btVector3 local = t.invXform(point);
    btVector3 half = box->getHalfExtentsWithMargin();
    int onFace = -1;
    for (int axis = 0; axis < 3; ++axis) {
        float slack = 1e-4f * (1 + half[axis]);
        if (std::abs(std::abs(local[axis]) - half[axis]) <= slack) {
            if (onFace >= 0) return normal;  // an edge or a corner
            onFace = axis;
        } else if (std::abs(local[axis]) > half[axis]) {
            return normal;
        }
    }
    if (onFace < 0) return normal;
    btVector3 axis(0, 0, 0);
    axis[onFace] = local[onFace] > 0 ? 1.0f : -1.0f;
    btVector3 face = t.getBasis() * axis;
    return face.dot(normal) > 0.9f ? face : normal;
}

}  // namespace

void PhysicsBackend::Sweep(const CollisionShape& shape, Vec3 position, Quat rotation, Vec3 unitDirection,
                           float length, const EntryFilter& filter, std::vector<SweepHit>& out) {
    std::unique_ptr<btConvexShape> cast = MakeShape(shape);
    btTransform from = Pose(position, rotation);
    btTransform to = Pose(position + unitDirection * length, rotation);
    std::size_t first = out.size();
    impl->sweptObjects.clear();
    SweepCollector collector(filter, out, impl->sweptObjects);
    impl->world.convexSweepTest(cast.get(), from, to, collector, 0);
    if (impl->resting.Size() > 0) {
        // The resting boxes along the sweep, each tested as Bullet tests the objects it holds.
        btVector3 lo, hi, lo2, hi2;
        cast->getAabb(from, lo, hi);
        cast->getAabb(to, lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
        impl->found.clear();
        impl->resting.Find(FromBt(lo), FromBt(hi), impl->found);
        for (Id id : impl->found) {
            if (!filter.Accept(*impl->Get(id).entry)) continue;
            btCollisionObject& standIn = impl->StandIn(id);
            collector.restingId = id;
            btCollisionWorld::objectQuerySingle(cast.get(), from, to, &standIn, standIn.getCollisionShape(),
                                                standIn.getWorldTransform(), collector, 0);
        }
    }
    // With zero margins the cast's own normal is unreliable where an edge or a corner meets a
    // face, and it is a little off for capsules: take the normal between the closest points
    // with the shape backed off the hit, a few millimetres out, where those points are sharp.
    btCollisionObject query;
    query.setCollisionShape(cast.get());
    for (std::size_t i = first; i < out.size(); ++i) {
        SweepHit& hit = out[i];
        auto [object, restingId] = impl->sweptObjects[i - first];
        btCollisionObject& other =
            restingId != None ? impl->StandIn(restingId) : const_cast<btCollisionObject&>(*object);
        Vec3 at = position + unitDirection * (hit.fraction * length - 1e-3f) + hit.normal * 5e-3f;
        query.setWorldTransform(Pose(at, rotation));
        NormalProbe probe(query);
        probe.m_closestDistanceThreshold = 2e-2f;
        impl->world.contactPairTest(&query, &other, probe);
        if (probe.found && probe.normal.length2() > 0)
            hit.normal = FromBt(FaceNormal(other, probe.pointOnOther, probe.normal.normalized()));
    }
}

void PhysicsBackend::Overlap(const CollisionShape& shape, Vec3 position, Quat rotation,
                             const EntryFilter& filter, std::vector<OverlapHit>& out) {
    std::unique_ptr<btConvexShape> cast = MakeShape(shape);
    btCollisionObject query;
    query.setCollisionShape(cast.get());
    query.setWorldTransform(Pose(position, rotation));
    ContactCollector collector(query, filter, out, out.size());
    impl->world.contactTest(&query, collector);
    if (impl->resting.Size() > 0) {
        btVector3 lo, hi;
        cast->getAabb(query.getWorldTransform(), lo, hi);
        impl->found.clear();
        impl->resting.Find(FromBt(lo), FromBt(hi), impl->found);
        for (Id id : impl->found)
            if (filter.Accept(*impl->Get(id).entry))
                impl->world.contactPairTest(&query, &impl->StandIn(id), collector);
    }
}

bool PhysicsBackend::WorldBounds(Bounds& out) const {
    Vec3 lo, hi;
    bool any = impl->resting.Bounds(lo, hi);
    if (impl->world.getNumCollisionObjects() > 0) {
        btVector3 blo, bhi;
        impl->broadphase.getBroadphaseAabb(blo, bhi);
        if (blo.x() <= bhi.x() && blo.y() <= bhi.y() && blo.z() <= bhi.z()) {
            lo = any ? glm::min(lo, FromBt(blo)) : FromBt(blo);
            hi = any ? glm::max(hi, FromBt(bhi)) : FromBt(bhi);
            any = true;
        }
    }
    if (!any) return false;
    out = Bounds::FromMinMax(lo, hi);
    return true;
}

std::size_t PhysicsBackend::BroadphasePairCount() const {
    return static_cast<std::size_t>(impl->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

bool PhysicsBackend::AnyCanPair(int group, int mask) const {
    return impl->broadphase.AnyCanPair(group, mask);
}

}  // namespace kiln::detail
