// Queries: shapes swept and overlapped against Bullet's objects and the resting boxes, the
// world's bounds.

#include "kiln/physics/bullet/BulletBackendState.h"

#include <cmath>

namespace kiln::detail {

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
        // Bullet may give the normal in the hit object's frame; the basis turns it to world space
        // without translating it.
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
        // `found` lets the first contact in whatever its distance. The probed shapes are usually a
        // small gap apart, and a gap of 0.006 would otherwise lose to the initial `deepest` of 0.
        if (found && cp.getDistance() >= deepest) return 0;
        deepest = cp.getDistance();
        // The query can be on either side of the pair. The normal on B points towards A, so it is
        // negated when the query is B, and the point is taken from the other object's surface.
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

// Gathers one record per overlapped entry, though Bullet reports several contact points for a
// pair. Only records from `first` on are compared, so a caller's earlier results are never merged
// into.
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
        // A positive distance is a gap. Exactly 0 is touching and is kept, with depth 0.
        if (cp.getDistance() > 0) return 0;
        bool queryIsA = w0->getCollisionObject() == &query;
        PhysicsEntry* other = EntryOf(queryIsA ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!other) return 0;
        // The normal on B points from B towards A.
        btVector3 n = queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        float depth = -cp.getDistance();
        for (std::size_t i = first; i < out.size(); ++i) {
            if (out[i].entry == other) {
                // Depth and normal are replaced together, so they describe the same contact:
                // points 0.02 and then 0.05 deep leave one record with the second's normal and
                // 0.05.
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
    // In the box's own frame each face lies at plus or minus `half` on one axis, so the test below
    // needs no rotation.
    btVector3 local = t.invXform(point);
    btVector3 half = box->getHalfExtentsWithMargin();
    int onFace = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // The tolerance grows with the box: a half extent of 0.5 gives 0.00015, so a local
        // coordinate of 0.4999 counts as on the face and 0.499 does not.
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
    // The face normal replaces the measured one only when the two are within about 26 degrees, so
    // a point on a face that the shape meets from another side keeps its measured normal.
    return face.dot(normal) > 0.9f ? face : normal;
}

}  // namespace

// Appends every accepted hit without sorting by distance. `unitDirection` must have length 1,
// because the fraction and the back-off below are turned into world distances along it.
void PhysicsBackend::Sweep(const CollisionShape& shape, Vec3 position, Quat rotation, Vec3 unitDirection,
                           float length, const EntryFilter& filter, std::vector<SweepHit>& out) {
    std::unique_ptr<btConvexShape> cast = MakeShape(shape);
    btTransform from = Pose(position, rotation);
    btTransform to = Pose(position + unitDirection * length, rotation);
    std::size_t first = out.size();
    // Must start empty: the second pass pairs `out[i]` with `sweptObjects[i - first]`. With three
    // earlier hits in `out`, the first new one is `out[3]` and its object is at index 0.
    impl->sweptObjects.clear();
    SweepCollector collector(filter, out, impl->sweptObjects);
    impl->world.convexSweepTest(cast.get(), from, to, collector, 0);
    if (impl->resting.Size() > 0) {
        // The resting boxes along the sweep, each tested as Bullet tests the objects it holds.
        btVector3 lo, hi, lo2, hi2;
        // The rotation is the same at both ends, so the box around the start and end bounds covers
        // the whole sweep.
        cast->getAabb(from, lo, hi);
        cast->getAabb(to, lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
        impl->found.clear();
        impl->resting.Find(FromBt(lo), FromBt(hi), impl->found);
        for (Id id : impl->found) {
            // objectQuerySingle does not ask the collector's needsCollision, so the filter has to
            // be applied here.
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
        // With fraction 0.5 and length 4 the shape goes 1.999 along the direction, then 0.005 out
        // along the hit normal. A head-on hit is thus probed across a gap of about 0.006.
        Vec3 at = position + unitDirection * (hit.fraction * length - 1e-3f) + hit.normal * 5e-3f;
        query.setWorldTransform(Pose(at, rotation));
        NormalProbe probe(query);
        // Contacts across a gap are reported only up to this threshold, so it must stay larger
        // than the back-off. If nothing is found, the hit keeps the sweep's normal.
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
    // `out.size()` is read before anything is appended, which marks where this query's records
    // begin.
    ContactCollector collector(query, filter, out, out.size());
    impl->world.contactTest(&query, collector);
    if (impl->resting.Size() > 0) {
        btVector3 lo, hi;
        cast->getAabb(query.getWorldTransform(), lo, hi);
        impl->found.clear();
        impl->resting.Find(FromBt(lo), FromBt(hi), impl->found);
        // contactPairTest skips needsCollision too, hence the explicit filter. The collector drops
        // boxes whose bounds meet the query's but whose shapes don't.
        for (Id id : impl->found)
            if (filter.Accept(*impl->Get(id).entry))
                impl->world.contactPairTest(&query, &impl->StandIn(id), collector);
    }
}

// Joins the bounds of both stores. With nothing in either it returns false and leaves `out` as it
// was.
bool PhysicsBackend::WorldBounds(Bounds& out) const {
    Vec3 lo, hi;
    bool any = impl->resting.Bounds(lo, hi);
    if (impl->world.getNumCollisionObjects() > 0) {
        btVector3 blo, bhi;
        impl->broadphase.getBroadphaseAabb(blo, bhi);
        // Inverted bounds hold nothing and would spoil the union, so they are ignored.
        if (blo.x() <= bhi.x() && blo.y() <= bhi.y() && blo.z() <= bhi.z()) {
            // `lo` and `hi` are read only if the resting store filled them; otherwise Bullet's
            // bounds are taken alone.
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
