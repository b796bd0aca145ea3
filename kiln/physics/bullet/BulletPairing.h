#pragma once
/// Which pairs Bullet works out, and in which pass. The broadphase asks `FilterCallback` when
/// two boxes meet (the groups first, then the physics world's `PairFilter`). Two detection
/// passes share one pair cache: the bodies' pass (inside the simulation step) works only pairs
/// with a simulated body, the trigger pass only collider pairs; `Dispatcher` decides that in
/// `needsCollision`, and pairs it skips keep their contacts for the other pass.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "kiln/physics/PhysicsBackend.h"
#include "kiln/physics/bullet/BulletConversion.h"

namespace kiln::detail {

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

}  // namespace kiln::detail
