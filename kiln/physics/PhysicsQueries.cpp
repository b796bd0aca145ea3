// Queries: casts, overlaps and box checks on the colliders as of the last sync.

#include <algorithm>
#include <cmath>
#include <vector>

#include "kiln/core/Log.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/PhysicsRecords.h"

namespace kiln {

// ---------------------------------------------------------------- queries

namespace {

// One query's rules, built by `MakeFilter` and asked by the back-end through `EntryFilter`. Left
// at its defaults it accepts triggers and ignores no collider.
struct QueryFilter : detail::EntryFilter {
    std::int32_t mask = AllLayers;
    bool triggers = true;
    const ColliderRecord* ignore = nullptr;
    const BodyRecord* ignoreBody = nullptr;

    bool Accept(const PhysicsEntry& e) const override {
        // This must come first: the cast below is valid only for a collider's record, and a
        // simulated body's own object is a `BodyRecord`.
        if (e.kind != PhysicsEntry::Kind::Collider) return false;
        auto& r = static_cast<const ColliderRecord&>(e);
        if (!MaskHasLayer(mask, r.layer)) return false;
        if (r.trigger && !triggers) return false;
        if (&r == ignore) return false;
        // Ignoring one collider ignores its whole rigid body. Without the null test, an unset
        // `ignoreBody` would equal the null `body` of every collider that has none, and all of
        // those would be dropped.
        if (ignoreBody && r.body == ignoreBody) return false;
        return true;
    }
};

// A box may be flat or a point, since `Usable` thickens it afterwards. The other shapes need a
// radius above zero, though their length may be zero. NaN and infinity fail in either case.
bool SoundShape(const CollisionShape& s) {
    if (s.kind == ShapeKind::Box)
        return IsFinite(s.halfExtents) && glm::all(glm::greaterThanEqual(s.halfExtents, Vec3(0)));
    return std::isfinite(s.radius) && std::isfinite(s.length) && s.radius > 0 && s.length >= 0;
}

/// Zero-size boxes are asked as tiny ones (Bullet needs some volume).
CollisionShape Usable(CollisionShape s) {
    // Works on each axis alone: half extents (0.5, 0, 0.5) become (0.5, 0.000001, 0.5).
    if (s.kind == ShapeKind::Box) s.halfExtents = glm::max(s.halfExtents, Vec3(1e-6f));
    return s;
}

// The farthest the shape extends from its own position, whichever way it is turned: 5 for a box
// with half extents (3, 4, 0), 1.5 for radius 0.5 and length 2.
float Reach(const CollisionShape& s) {
    return s.kind == ShapeKind::Box ? glm::length(s.halfExtents) : s.radius + s.length * 0.5f;
}

QueryFilter MakeFilter(PhysicsWorld::Impl& impl, const PhysicsWorld& world, const QueryOptions& o) {
    QueryFilter f;
    f.mask = o.layerMask;
    // `UseGlobal` defers to the world's setting; a value other than these two leaves triggers out.
    f.triggers = o.triggers == QueryTriggerInteraction::Collide ||
                 (o.triggers == QueryTriggerInteraction::UseGlobal && world.QueriesHitTriggers());
    // A collider outside physics has no record to look up, so it is passed over and the query runs
    // as if nothing were ignored.
    if (o.ignore && o.ignore->InPhysics()) {
        f.ignore = &impl.Record(*o.ignore);
        f.ignoreBody = f.ignore->body;
    }
    return f;
}

// Compares distance alone, so ties keep the order the stable sort finds them in.
bool ByDistance(const CastHit& a, const CastHit& b) {
    return a.distance < b.distance;
}

/// Puts the back-end's hits in the order their colliders entered physics, so answers do not
/// depend on how the back-end keeps its objects.
template <class Hit>
void SortByEntryOrder(std::vector<Hit>& hits) {
    // The cast relies on `QueryFilter` having let only colliders through.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return static_cast<const ColliderRecord*>(a.entry)->order <
               static_cast<const ColliderRecord*>(b.entry)->order;
    });
}

}  // namespace

QueryOptions PhysicsWorld::BoxOptions(std::int32_t layerMask, QueryTriggerInteraction triggers) const {
    QueryOptions o;
    o.layerMask = layerMask;
    o.triggers = triggers;
    return o;
}

// Appends to `hits`, nearest first, and leaves what the caller already had there untouched. False
// means the input was refused; a cast that meets nothing still returns true.
bool PhysicsWorld::CastShape(const CollisionShape& shape, Vec3 position, Quat rotation, Vec3 direction,
                             float maxDistance, const QueryOptions& options, std::vector<CastHit>& hits) {
    // Only NaN is refused as a distance: infinity is a valid endless cast, cut down further on. A
    // zero direction passes too.
    if (!SoundShape(shape) || !IsFinite(position) || !IsFinite(rotation) || !IsFinite(direction) ||
        std::isnan(maxDistance)) {
        Log::Error("Physics cast refused: position {}, direction {}, distance {} or the shape is not sound",
                   Describe(position), Describe(direction), maxDistance);
        return false;
    }
    // Within a step the full sync is skipped, so the query sees the colliders as the last one left
    // them, plus the waiting moves.
    if (!inStep) impl->SyncAll();
    impl->SyncWaiting();  // even within the step: settled colliders do not move in it
    CollisionShape s = Usable(shape);
    rotation = glm::normalize(rotation);
    QueryFilter filter = MakeFilter(*impl, *this, options);
    float length = glm::length(direction);
    // The direction need not be unit length: (0, 0, 2) gives (0, 0, 1). One too short to normalise
    // becomes zero, and then only initial overlaps can be reported.
    Vec3 unit = length > 1e-6f ? direction / length : Vec3(0);
    // Marks where this call's hits begin, so the duplicate check and the sort below skip the
    // caller's earlier ones.
    std::size_t first = hits.size();

    if (options.initialOverlapsHit) {
        impl->overlapHits.clear();
        impl->backend.Overlap(s, position, rotation, filter, impl->overlapHits);
        SortByEntryOrder(impl->overlapHits);
        for (const detail::OverlapHit& o : impl->overlapHits) {
            auto& r = *static_cast<ColliderRecord*>(o.entry);
            // A collider overlapped at the start has no real point of impact, so it gets the start
            // position, a normal facing back along the cast, and distance 0.
            hits.push_back({Ref<Collider>(r.collider), position, -unit, 0.0f});
        }
    }
    Bounds everything;
    if (length > 1e-6f && maxDistance > 0 && impl->backend.WorldBounds(everything)) {
        // An endless cast ends where nothing can be left to hit, which keeps its fractions exact.
        float reach =
            glm::length(position - everything.center) + glm::length(everything.extents) + Reach(s) + 1;
        // With the box's centre 10 away, extents of length 5 and a shape reach of 1, `reach` is
        // 17: an infinite cast sweeps 17, while one limited to 3 sweeps 3.
        float sweep = std::min(maxDistance, reach);
        impl->sweepHits.clear();
        impl->backend.Sweep(s, position, rotation, unit, sweep, filter, impl->sweepHits);
        // Hits at the same distance come in the order their colliders entered physics.
        SortByEntryOrder(impl->sweepHits);
        for (const detail::SweepHit& h : impl->sweepHits) {
            Collider* c = static_cast<ColliderRecord*>(h.entry)->collider;
            bool already = false;
            // The sweep can meet a collider already reported as an initial overlap; the entry at
            // distance 0 is kept and the later one dropped.
            for (std::size_t i = first; i < hits.size() && !already; ++i)
                already = hits[i].collider.Get() == c;
            if (already) continue;
            // The fraction is of the shortened sweep, not of `maxDistance`: 0.25 of a sweep of 17
            // is a distance of 4.25.
            hits.push_back({Ref<Collider>(c), h.point, h.normal, h.fraction * sweep});
        }
    }
    // Must be stable: equal distances keep their entry order, and initial overlaps stay ahead of
    // sweep hits at distance 0.
    std::stable_sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), ByDistance);
    return true;
}

// Appends one contact per overlap hit, in the order the colliders entered physics rather than by
// depth. False means refused input, not an absence of overlaps.
bool PhysicsWorld::OverlapShape(const CollisionShape& shape, Vec3 position, Quat rotation,
                                const QueryOptions& options, std::vector<ShapeContact>& contacts) {
    if (!SoundShape(shape) || !IsFinite(position) || !IsFinite(rotation)) {
        Log::Error("Physics overlap refused: position {} or the shape is not sound", Describe(position));
        return false;
    }
    if (!inStep) impl->SyncAll();
    impl->SyncWaiting();  // even within the step: settled colliders do not move in it
    QueryFilter filter = MakeFilter(*impl, *this, options);
    impl->overlapHits.clear();
    impl->backend.Overlap(Usable(shape), position, glm::normalize(rotation), filter, impl->overlapHits);
    SortByEntryOrder(impl->overlapHits);
    for (const detail::OverlapHit& o : impl->overlapHits)
        contacts.push_back(
            {Ref<Collider>(static_cast<ColliderRecord*>(o.entry)->collider), o.normal, o.depth});
    return true;
}

// Gives the nearest hit; a miss and refused input both come back as `nullopt`.
std::optional<CastHit> PhysicsWorld::BoxCast(Vec3 center, Vec3 halfExtents, Quat rotation, Vec3 direction,
                                             float maxDistance, std::int32_t layerMask,
                                             QueryTriggerInteraction triggers) {
    // `CastShape` appends, so hits left from an earlier query would otherwise mix with these.
    scratchHits.clear();
    if (!CastShape(CollisionShape::Box(halfExtents), center, rotation, direction, maxDistance,
                   BoxOptions(layerMask, triggers), scratchHits) ||
        scratchHits.empty())
        return std::nullopt;
    return scratchHits.front();
}

// Fills a list of its own instead of the shared scratch one, nearest first; refused input gives an
// empty list.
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
    // The cast collects every hit before cutting, so the nearest ones are kept: 5 hits into a span
    // of 3 write the first 3 and return 3.
    std::size_t n = std::min(results.size(), scratchHits.size());
    std::copy_n(scratchHits.begin(), n, results.begin());
    return static_cast<int>(n);
}

bool PhysicsWorld::CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::int32_t layerMask,
                            QueryTriggerInteraction triggers) {
    scratchContacts.clear();
    OverlapShape(CollisionShape::Box(halfExtents), center, rotation, BoxOptions(layerMask, triggers),
                 scratchContacts);
    // Refused input leaves the list empty, so it reads as nothing there.
    return !scratchContacts.empty();
}

// The colliders come in the order they entered physics, not by closeness.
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
    // Slots of `results` past `n` keep their old values, so the caller must go by the returned
    // count.
    for (std::size_t i = 0; i < n; ++i) results[i] = scratchContacts[i].collider;
    return static_cast<int>(n);
}

}  // namespace kiln
