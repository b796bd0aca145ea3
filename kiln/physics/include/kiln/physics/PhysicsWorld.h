#pragma once
/// `PhysicsWorld`: the World's physics (one per World: `world.Service<PhysicsWorld>()`), on
/// Bullet. It keeps a mirror of every collider and rigid body that is in physics and runs the
/// physics part of each physics step (frame step 4, after the `FixedUpdate` hooks):
///
/// 1. sync: colliders and bodies follow their transforms, layers, fields and bodies;
/// 2. movers (characters) move, each re-synced as it goes;
/// 3. simulated bodies advance (only while one is awake) and their poses go to their transforms;
/// 4. trigger pairs are found and diffed with the last step's; exit, enter and stay notices are
///    delivered to the components of both sides (see TriggerPairs.h);
/// 5. movers' `AfterStep`.
///
/// Queries (casts, overlaps, checks) see the colliders as of the last sync; outside the
/// physics step they sync first, so they see transforms moved since.
///
/// Sync costs only what changed: transforms tell the physics world when a collider's pose or
/// layer may have changed (`TransformWatcher`), and a step looks at those colliders alone;
/// resting ones cost nothing. Every collider looks again only when bodies come, go or change
/// how they move, or the layer matrix changes.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/World.h"
#include "kiln/physics/CastHit.h"
#include "kiln/physics/CollisionShape.h"
#include "kiln/physics/LayerMask.h"
#include "kiln/physics/LayerMatrix.h"
#include "kiln/physics/QueryTriggerInteraction.h"

namespace kiln {

class Collider;
class PhysicsMover;
class PhysicsSettings;
class RigidBody;

/// Which colliders a query looks at.
struct QueryOptions {
    std::int32_t layerMask = AllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    /// Leaves out this collider and every collider of the body it belongs to (a character's own).
    const Collider* ignore = nullptr;
    /// Casts: colliders the shape already overlaps at the start are hits at distance 0 with
    /// the normal against the cast direction (true), or left to the sweep, which reports only
    /// those the shape moves deeper into (false; characters push out of overlaps themselves).
    bool initialOverlapsHit = true;
};

/// A collider that a shape overlaps, with the way out: moving the shape `depth` units along
/// `normal` separates the two.
struct ShapeContact {
    Ref<Collider> collider;
    Vec3 normal{0, 0, 0};
    float depth = 0;
};

class PhysicsWorld : public WorldService, public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& GetWorld() const { return world; }

    // ---- settings ----

    /// Units per second², (0, −9.81, 0) by default.
    Vec3 Gravity() const { return gravity; }
    void SetGravity(Vec3 g);
    /// Whether queries that follow the global setting count trigger colliders (true by default).
    bool QueriesHitTriggers() const { return queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers = hit; }
    /// Which layers interact. Changing it re-pairs every collider at the next sync.
    const LayerMatrix& Layers() const { return layers; }
    bool SetLayersInteract(int a, int b, bool interact);
    /// Gravity, the trigger setting and the layer matrix from an authored settings asset.
    void Apply(const PhysicsSettings& settings);

    // ---- box queries ----
    //
    // What every box query shares:
    // - The box is `center`, `halfExtents` and `rotation` in world space; the rotation is
    //   normalised first. Half extents of 0 on an axis ask a flat (or point) box, which still
    //   finds what it touches. A negative or non-finite half extent, a non-finite centre,
    //   rotation or direction, or a NaN distance is refused with an error line: no hits,
    //   `std::nullopt`, 0 or false.
    // - `layerMask` has bit n for layer n: casts and `CheckBox` leave out layer 2 by default
    //   (`DefaultCastLayers`), overlaps take every layer (`AllLayers`); a mask of 0 finds
    //   nothing. `triggers` says whether trigger colliders count (`UseGlobal`: as
    //   `QueriesHitTriggers` says).
    // - Touching counts as overlapping (faces meeting, distance 0).
    // - Casts sweep the box along `direction` (its length does not matter; a zero direction
    //   sweeps nowhere) for up to `maxDistance` units (infinity: as far as anything is).
    //   A collider the box overlaps at the start is a hit at distance 0, its point the box's
    //   centre and its normal against the direction (zero for a zero direction). A
    //   `maxDistance` of 0 or less sweeps nowhere: only those start hits come back. Each
    //   collider is hit at most once.
    // - Cast hits come nearest first; hits at the same distance come in the order the
    //   colliders entered physics (those at the start first). Overlaps come in the order the
    //   colliders entered physics.
    // - Hits and overlaps hold the colliders weakly (`Ref`), so kept results read as none
    //   once a collider is gone.

    /// The nearest hit, or none.
    std::optional<CastHit> BoxCast(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   std::int32_t layerMask = DefaultCastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit along the sweep, nearest first.
    std::vector<CastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    std::int32_t layerMask = DefaultCastLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest hits written into `results`, at most its size (the rest are not touched);
    /// returns how many.
    int BoxCastNonAlloc(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                        std::span<CastHit> results,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::int32_t layerMask = DefaultCastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Whether the box overlaps or touches any collider the mask and trigger setting take.
    bool CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::int32_t layerMask = DefaultCastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the box overlaps (touching counts), in the order they entered physics.
    std::vector<Ref<Collider>> OverlapBox(
        Vec3 center, Vec3 halfExtents, Quat rotation, std::int32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The first colliders `OverlapBox` would list, written into `results`, at most its size;
    /// returns how many.
    int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Ref<Collider>> results,
                           std::int32_t layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- shape queries (characters) ----

    /// Sweeps `shape` (posed at `position`, `rotation`) along `direction` for up to
    /// `maxDistance` and appends every hit to `hits`, nearest first, as the box casts do
    /// (start overlaps only with `options.initialOverlapsHit`). Returns false (with an error
    /// line, nothing appended) for non-finite arguments or a shape with a negative or
    /// non-finite size, or a capsule without a positive radius.
    bool CastShape(const CollisionShape& shape, Vec3 position, Quat rotation, Vec3 direction,
                   float maxDistance, const QueryOptions& options, std::vector<CastHit>& hits);
    /// Appends every collider that `shape` overlaps or touches, with the way out of each, in
    /// the order they entered physics. Refuses what `CastShape` refuses.
    bool OverlapShape(const CollisionShape& shape, Vec3 position, Quat rotation, const QueryOptions& options,
                      std::vector<ShapeContact>& contacts);

    // ---- trigger pairs ----

    // The rules of trigger pairs are in TriggerPairs.h. These answer for the pairs as of the
    // last physics step's trigger pass; a collider that left physics since has no pairs.

    /// Whether `a` and `b` formed a trigger pair at the last physics step (either order).
    bool AreTouching(const Collider& a, const Collider& b) const;
    /// The colliders that formed a trigger pair with `c` at the last physics step, by the
    /// colliders' creation order. Held weakly (`Ref`): one destroyed since reads as none once
    /// it is freed at the end of the frame it was destroyed in.
    std::vector<Ref<Collider>> TouchingColliders(const Collider& c) const;
    /// How many trigger pairs there were at the last physics step.
    std::size_t TouchingPairCount() const;

    // ---- the step ----

    /// Brings every collider and body up to date with its transform, fields and layer.
    void SyncTransforms();
    /// Brings the colliders on `object` and below it up to date (a mover after moving).
    void SyncObject(SceneObject& object);
    void AddMover(PhysicsMover& mover);
    void RemoveMover(PhysicsMover& mover);

    void OnPhysicsStep(float step) override;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    /// Pairs of boxes the broadphase keeps (a cost measure: each detection pass visits them).
    std::size_t BroadphasePairCount() const;

    struct Impl;

private:
    friend class Collider;
    friend class RigidBody;
    void Add(Collider& c);
    void Remove(Collider& c);
    void Forget(Collider& c);  ///< the collider goes without hooks (the World is closing)
    void Add(RigidBody& b);
    void Remove(RigidBody& b);
    void Forget(RigidBody& b);
    void BodyChanged(RigidBody& b);
    void ColliderChanged(Collider& c);
    Bounds ColliderBounds(const Collider& c) const;
    bool ColliderInPhysics(const Collider& c) const;

    QueryOptions BoxOptions(std::int32_t layerMask, QueryTriggerInteraction triggers) const;

    World& world;
    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    LayerMatrix layers;
    bool inStep = false;
    std::vector<PhysicsMover*> movers;
    std::vector<CastHit> scratchHits;
    std::vector<ShapeContact> scratchContacts;
    std::unique_ptr<Impl> impl;
};

}  // namespace kiln
