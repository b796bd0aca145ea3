#pragma once
/// `PhysicsBackend::Impl`: Bullet's world and what the back-end keeps beside it (every
/// collider's proxy, the simulated bodies, the resting boxes). The files of kiln/physics/bullet/
/// are the only ones that include Bullet (see PhysicsBackend.h for what the back-end offers):
/// BulletProxies.cpp (colliders in and out, moved, reshaped), BulletResting.cpp (which boxes
/// stay out of Bullet, and when they come back), BulletBodies.cpp (simulated bodies),
/// BulletPasses.cpp (the simulation step and the trigger pass), BulletQueries.cpp (sweeps,
/// overlaps, bounds).
///
/// Bullet pitfalls handled by the back-end:
/// - Box shapes get a zero collision margin: with Bullet's default margin their corners are
///   rounded and rotated box casts come out a few millimetres short.
/// - Proxies are never "active" for Bullet (DISABLE_SIMULATION), so its per-pass AABB update
///   skips them; the physics world moves them and their AABBs itself. A pass over 5,000 resting
///   bricks then costs nothing per brick.
/// - Boxes that nothing near can pair with stay out of Bullet: a static solid box (a brick)
///   pairs only with triggers of bodies and with simulated bodies, never with its own kind, so
///   while none of those is near it is a small record in `RestingBoxes`, without an object,
///   shape or broadphase proxy; it is made, moved and resized there. It comes into Bullet
///   ("wakes") before anything that can pair with it comes near: a moved trigger before the
///   trigger pass, an awake body before the bodies' pass (by as far as the body can go in the
///   step), and a box made or moved next to one at once. Once unchanged for a few steps with
///   nothing near, it leaves again. Queries look at the records through a stand-in object,
///   so they wake nothing. Trigger pairs, contacts and query answers are Bullet's own; only
///   the world's bounds lack the slack Bullet's tree adds around moving boxes.
/// - Two detection passes share one pair cache (see BulletPairing.h).

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "kiln/physics/PhysicsBackend.h"
#include "kiln/physics/RestingBoxes.h"
#include "kiln/physics/bullet/BulletBroadphase.h"
#include "kiln/physics/bullet/BulletConversion.h"
#include "kiln/physics/bullet/BulletDynamicsWorld.h"
#include "kiln/physics/bullet/BulletPairing.h"

namespace kiln::detail {

/// How far Bullet's box of a still object reaches beyond its shape: contacts are kept up to
/// this distance.
inline btVector3 ContactThreshold() {
    return {gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold};
}

/// How near (in units, beyond the boxes Bullet keeps) something that can pair with a resting
/// box wakes it; more than the broadphase's own slack, so no pair Bullet would have made or
/// kept waits for a wake.
inline constexpr float WakeMargin = 0.25f;
/// Steps a box in Bullet stays unchanged before it may leave: one moving by a trigger does not
/// go out and in on every step.
inline constexpr std::uint32_t QuietSteps = 4;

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

}  // namespace kiln::detail
