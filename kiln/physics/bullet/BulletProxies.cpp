// Colliders' proxies: added, removed, moved, reshaped and re-added; a box that may rest is
// placed through the resting boxes.

#include "kiln/physics/bullet/BulletBackendState.h"

#include <utility>

namespace kiln::detail {

PhysicsBackend::PhysicsBackend(const PairFilter& filter) : impl(std::make_unique<Impl>(filter)) {}
PhysicsBackend::~PhysicsBackend() = default;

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

}  // namespace kiln::detail
