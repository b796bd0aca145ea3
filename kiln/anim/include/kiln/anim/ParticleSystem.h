#pragma once
/// `ParticleSystem`: an emitter of small camera-facing spots (sparks, puffs, paint mist).
///
/// Design note.
/// - While it plays, each emission cycle of `duration` seconds emits `rateOverTime` particles
///   per second and the `bursts` at their times; a looping system starts the next cycle, a
///   non-looping one stops emitting at the cycle's end.
/// - A particle is born at the emitter (within `radius` of its origin, on its local x–z plane)
///   moving at `startSpeed` in a direction within `coneAngle` degrees of the emitter's up axis,
///   with the start colour and size of that moment; it falls with `gravity`, its size follows
///   `sizeOverLifetime`, and it dies after `startLifetime` seconds. Particles live in world
///   space: moving the emitter does not move the ones already out.
/// - `Stop` ends the emitting only: live particles finish their time. `Play` and `Stop` act on
///   the systems of the child objects too unless told not to.
/// - Particles advance after the frame's late updates (`ParticleSimulation`), by the frame's
///   game time. Only systems that emit or have live particles are visited: a system with
///   nothing alive costs nothing per frame. Deactivating the object clears its particles.
/// - Particles may steer towards `homingTarget` and hit the colliders listed in `collision`
///   (tested against the colliders' shapes by geometry, not by physics queries), ending there
///   or passing on; `ParticleCollisionReceiver`s on both sides hear of each step's hits.
/// - Each system draws its own random numbers (seeded from `seed`), so particles never change
///   the game's shared random sequence.

#include <cstdint>
#include <vector>

#include "kiln/core/Math.h"
#include "kiln/core/Random.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"
#include "kiln/physics/Collider.h"
#include "kiln/render/ParticleRenderer.h"

namespace kiln {

class SceneObject;

/// Colliders the particles hit: a particle whose step passes through one of `colliders` (active
/// and enabled) makes a collision event there, and ends when `killOnCollision`. After each step
/// the hit objects' `ParticleCollisionReceiver`s hear of it, and so do the system's own.
struct ParticleCollision {
    std::vector<Ref<Collider>> colliders;
    bool killOnCollision = true;

    void Reflect(FieldVisitor& v);
};

/// A number of particles emitted at once, `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0;
    std::int32_t count = 10;

    void Reflect(FieldVisitor& v);
};

class ParticleSystem : public ParticleRenderer {
    KILN_OBJECT(ParticleSystem, ParticleRenderer)
public:
    float duration = 1.0f;  ///< seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = false;  ///< plays (this system only) when its object becomes active
    Color startColor{1, 1, 1, 1};
    float startLifetime = 1.0f;  ///< seconds
    float startSpeed = 2.0f;  ///< units per second
    float startSize = 0.2f;  ///< units
    float gravity = 0;  ///< units per second², pulling down (world −y)
    float rateOverTime = 10;  ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;
    /// Size multipliers spread evenly over a particle's life, linearly between them ([1, 0]
    /// shrinks to nothing); empty keeps `startSize`.
    std::vector<float> sizeOverLifetime;
    float coneAngle = 25;  ///< degrees around the emitter's up axis
    float radius = 0;  ///< units: births spread over a disc of this radius
    std::int32_t maxParticles = 1000;  ///< births beyond this many live particles are dropped
    std::int32_t seed = 0;  ///< 0: seeded from the system's instance id
    /// Particles older than `homingDelay` seconds steer towards this object (coins flying to
    /// their counter): their velocity turns towards `homingSpeed` straight at it, closing
    /// 1 − e^(−homingRate·t) of the difference in t seconds. None or a rate of 0: no steering.
    Ref<Transform> homingTarget;
    float homingDelay = 0;
    float homingSpeed = 5;  ///< units per second
    float homingRate = 0;  ///< per second
    ParticleCollision collision;

    void Reflect(FieldVisitor& v) override;
    /// Refuses lifetimes, durations and sizes that are not positive and finite, and negative
    /// rates, counts and limits.
    std::string FieldProblem() const override;

    /// Starts emitting from the start of a cycle (a system already emitting goes on as it is).
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their time.
    void Stop(bool withChildren = true);
    /// Removes the live particles at once (emitting goes on if it was on).
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (also while stopped).
    void Emit(int count);

    bool IsEmitting() const { return emitting; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return emitting || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    /// Seconds into the current emission cycle.
    float CycleTime() const { return cycleTime; }

    /// Advances the particles by `step` seconds, delivers the collisions of that step, then
    /// emits what falls in that time. Called by `ParticleSimulation` each frame while the
    /// system is alive.
    void Simulate(float step);
    /// The collision events of the last step with colliders on `object` (read while the
    /// collision notices of that step are delivered, or after).
    int CollisionEventsWith(const SceneObject& object) const;

    bool HasParticles() const override { return !particles.empty(); }
    void AppendParticles(std::vector<ParticleInstance>& out) const override;

    ParticleSystem() = default;
    /// Copies carry the authored fields, never the live particles or the playing state.
    ParticleSystem(const ParticleSystem& o);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int MaxCyclesPerStep = 64;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    /// Turns the particles old enough towards the homing target.
    void Steer(float step);
    /// Moves the particles by their velocity over `step`, noting and acting on collisions.
    void Move(float step);
    /// Tells the receivers on each hit object, and those on this system's object.
    void DeliverCollisions();
    void EmitOne();
    /// As many of `count` as the particle limit leaves room for.
    void EmitMany(int count);
    float SizeFactor(float lifeFraction) const;
    template <class F>
    void ForEachInTree(bool withChildren, F f);
    void Wake();

    std::vector<Particle> particles;
    std::vector<Ref<SceneObject>> collisionEvents;  ///< the hit objects of the last step, one per hit
    bool emitting = false;
    float cycleTime = 0;
    float rateCarry = 0;  ///< the part of a particle that the rate owes from earlier frames
    RandomGenerator random;
    bool seeded = false;
};

}  // namespace kiln
