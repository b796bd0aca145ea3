#pragma once
/// `detail::PhysicsBackend`: the thin wall around Bullet, private to kiln_physics. It knows
/// shapes, poses and opaque entries; the rules (which pairs exist, which colliders a query
/// sees) stay in `PhysicsWorld`, which answers through `PairFilter` and `EntryFilter`. No Bullet
/// type appears here, so only the back-end's files in kiln/physics/bullet/ include Bullet.
///
/// Every collider is one proxy (static, kinematic, or following a simulated body). A simulated
/// body is one more Bullet object, made of its solid colliders, that takes part in contacts only;
/// its colliders' proxies follow it and stand for it in trigger pairs and queries.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "kiln/core/Math.h"
#include "kiln/physics/Bounds.h"
#include "kiln/physics/CollisionShape.h"

namespace kiln::detail {

/// What a Bullet object stands for; the physics world's records derive from it.
struct PhysicsEntry {
    enum class Kind : std::uint8_t { Collider, Body };
    explicit PhysicsEntry(Kind k) : kind(k) {}
    Kind kind;
    /// A first answer the broadphase gives from its own boxes, before it looks at the entries:
    /// two entries can pair only when each one's group meets the other's mask. The physics
    /// world sets both before the entry is added or re-added; the pair filter decides the rest.
    /// (Small, as every brick's record holds them: the groups fit in 16 bits.)
    std::int16_t pairGroup = -1;
    std::int16_t pairMask = -1;
};

/// Decides whether two entries form a pair; asked by the broadphase when their boxes meet.
class PairFilter {
public:
    virtual ~PairFilter() = default;
    virtual bool ShouldPair(const PhysicsEntry& a, const PhysicsEntry& b) const = 0;
};

/// Decides whether a query looks at an entry.
class EntryFilter {
public:
    virtual ~EntryFilter() = default;
    virtual bool Accept(const PhysicsEntry& e) const = 0;
};

enum class ProxyMotion : std::uint8_t { Static, Kinematic, FollowsBody };

struct SweepHit {
    PhysicsEntry* entry = nullptr;
    float fraction = 0;  ///< of the sweep length
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
};

struct OverlapHit {
    PhysicsEntry* entry = nullptr;
    Vec3 normal{0, 0, 0};  ///< moving the query shape along it separates them
    float depth = 0;
};

/// One solid of a simulated body, posed relative to the body.
struct BodyPart {
    CollisionShape shape;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

struct BodyState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 velocity{0, 0, 0};
    Vec3 angularVelocity{0, 0, 0};
    bool awake = false;
};

class PhysicsBackend {
public:
    using Id = std::int32_t;
    static constexpr Id None = -1;

    explicit PhysicsBackend(const PairFilter& filter);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    // Proxies. Adding, re-adding and moving ask the pair filter at once.
    Id AddProxy(PhysicsEntry& entry, const CollisionShape& shape, Vec3 position, Quat rotation,
                ProxyMotion motion, bool trigger);
    void RemoveProxy(Id id);
    void MoveProxy(Id id, Vec3 position, Quat rotation);
    /// A new shape and pose, in place: the proxy stays in the broadphase and keeps its pairs,
    /// whose contacts the next pass works out again. A box that stays a box allocates nothing.
    void ReshapeProxy(Id id, const CollisionShape& shape, Vec3 position, Quat rotation);
    /// New motion or trigger flag, or a change the pair filter must see: the proxy leaves the
    /// broadphase and comes back.
    void ReaddProxy(Id id, ProxyMotion motion, bool trigger);
    Bounds ProxyBounds(Id id) const;

    // Simulated bodies.
    Id AddBody(PhysicsEntry& entry, Vec3 position, Quat rotation);
    void RemoveBody(Id id);
    /// The solids it is made of, its mass and how it moves; it leaves and re-enters the world.
    void SetBody(Id id, std::span<const BodyPart> parts, float mass, bool useGravity, bool freezeRotation);
    void TeleportBody(Id id, Vec3 position, Quat rotation);
    void SetBodyVelocity(Id id, Vec3 velocity, Vec3 angularVelocity);
    /// Adds `force` (newtons) for the next step and `velocityChange` (units/s) at once.
    void PushBody(Id id, Vec3 force, Vec3 velocityChange);
    void WakeBody(Id id);
    BodyState GetBodyState(Id id) const;
    void SetGravity(Vec3 gravity);
    /// One simulation step of the bodies (contacts between bodies and solids only).
    void StepBodies(float step);

    /// Brings the contacts of every trigger pair up to date and lists the pairs whose shapes
    /// overlap or touch.
    void FindTouchingPairs(std::vector<std::pair<PhysicsEntry*, PhysicsEntry*>>& out);

    // Queries on proxies (never on the bodies' own objects).
    void Sweep(const CollisionShape& shape, Vec3 position, Quat rotation, Vec3 unitDirection, float length,
               const EntryFilter& filter, std::vector<SweepHit>& out);
    void Overlap(const CollisionShape& shape, Vec3 position, Quat rotation, const EntryFilter& filter,
                 std::vector<OverlapHit>& out);
    /// The box around everything in the world (empty when nothing is).
    bool WorldBounds(Bounds& out) const;
    /// Pairs whose boxes meet in the broadphase (what each detection pass looks at).
    std::size_t BroadphasePairCount() const;
    /// Whether anything in the world could pair with an entry of `group` and `mask`, wherever
    /// it is (the broadphase groups alone; the pair filter is not asked).
    bool AnyCanPair(int group, int mask) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace kiln::detail
