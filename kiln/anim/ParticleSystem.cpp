/*
 * Spawns, moves and collides particles and hands them out as instances for drawing. Play and Emit
 * spawn particles and wake the system, after which ParticleSimulation calls Simulate every frame.
 * Each step ages, steers and moves the particles, removes the expired ones, reports collisions and
 * only then emits, so a new particle first moves in the next step. Particles are kept in world
 * space and do not follow the owner once spawned.
 */
#include "kiln/anim/ParticleSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "kiln/anim/ParticleCollisionReceiver.h"
#include "kiln/anim/ParticleHit.h"
#include "kiln/anim/ParticleSimulation.h"
#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/Collider.h"

namespace kiln {

namespace {
bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0;
}
}  // namespace

// Copies the authored fields only. Live particles, the emission state, the random state and
// collision events start fresh, so a copy is not playing. A new authored field must be added here
// as well as in Reflect.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ParticleRenderer(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      startColor(o.startColor),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      gravity(o.gravity),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      sizeOverLifetime(o.sizeOverLifetime),
      coneAngle(o.coneAngle),
      radius(o.radius),
      maxParticles(o.maxParticles),
      seed(o.seed),
      homingTarget(o.homingTarget),
      homingDelay(o.homingDelay),
      homingSpeed(o.homingSpeed),
      homingRate(o.homingRate),
      collision(o.collision) {}

void ParticleSystem::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startColor", startColor);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("gravity", gravity);
    v.Field("rateOverTime", rateOverTime);
    v.Field("bursts", bursts);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("coneAngle", coneAngle);
    v.Field("radius", radius);
    v.Field("maxParticles", maxParticles);
    v.Field("seed", seed);
    v.Field("homingTarget", homingTarget);
    v.Field("homingDelay", homingDelay);
    v.Field("homingSpeed", homingSpeed);
    v.Field("homingRate", homingRate);
    v.Field("collision", collision);
}

// Returns the first problem, or else what the base class finds. Later code leans on these limits:
// AppendParticles divides by the lifetime, and emission runs in cycles of the duration.
std::string ParticleSystem::FieldProblem() const {
    if (!PositiveFinite(duration))
        return fmt::format("field 'duration' is {}: it must be above 0 and finite", duration);
    if (!PositiveFinite(startLifetime))
        return fmt::format("field 'startLifetime' is {}: it must be above 0 and finite", startLifetime);
    if (!(std::isfinite(startSize) && startSize >= 0))
        return fmt::format("field 'startSize' is {}: it must be 0 or more and finite", startSize);
    if (!(std::isfinite(rateOverTime) && rateOverTime >= 0))
        return fmt::format("field 'rateOverTime' is {}: it must be 0 or more and finite", rateOverTime);
    if (maxParticles < 0)
        return fmt::format("field 'maxParticles' is {}: it must be 0 or more", maxParticles);
    for (std::size_t i = 0; i < bursts.size(); ++i)
        if (bursts[i].count < 0 || !(std::isfinite(bursts[i].time) && bursts[i].time >= 0))
            return fmt::format(
                "field 'bursts' entry {} (time {}, count {}): the time and count must be 0 or more", i,
                bursts[i].time, bursts[i].count);
    if (!std::isfinite(startSpeed) || !std::isfinite(gravity) || !std::isfinite(coneAngle) ||
        !std::isfinite(radius))
        return "fields 'startSpeed', 'gravity', 'coneAngle' and 'radius' must be finite";
    if (!(std::isfinite(homingDelay) && homingDelay >= 0) ||
        !(std::isfinite(homingRate) && homingRate >= 0) || !std::isfinite(homingSpeed))
        return fmt::format(
            "fields 'homingDelay' ({}) and 'homingRate' ({}) must be 0 or more, 'homingSpeed' ({}) "
            "finite",
            homingDelay, homingRate, homingSpeed);
    return Super::FieldProblem();
}

template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* s : Owner().GetComponentsInChildren<ParticleSystem>()) f(*s);
}

void ParticleSystem::Wake() {
    GetWorld().Service<ParticleSimulation>().Wake(*this);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& s) {
        // Play on a system that is already emitting does not restart its cycle. After a Stop it
        // begins a new cycle at 0 and keeps the particles still alive.
        if (s.emitting || !s.IsActiveAndEnabled()) return;
        s.emitting = true;
        s.cycleTime = 0;
        s.rateCarry = 0;
        // Bursts due at the very start go out now, so a burst at 0 shows on the next frame drawn.
        for (const ParticleBurst& b : s.bursts)
            if (b.time <= 0) s.EmitMany(b.count);
        s.Wake();
    });
}

void ParticleSystem::Stop(bool withChildren) {
    // Only emission ends; Simulate goes on moving the live particles until they expire.
    ForEachInTree(withChildren, [](ParticleSystem& s) { s.emitting = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& s) { s.particles.clear(); });
}

// Works without Play. The wake is needed because a system that is not playing may have left the
// simulation's list, and its particles would then stand still.
void ParticleSystem::Emit(int count) {
    if (!IsActiveAndEnabled()) return;
    EmitMany(count);
    Wake();
}

void ParticleSystem::OnEnable() {
    // Children are left out, as each one has its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    emitting = false;
    particles.clear();
}

void ParticleSystem::EmitMany(int count) {
    // Particles beyond the limit are dropped, not postponed: with a maximum of 100 and 95 alive, a
    // burst of 20 adds 5. A negative count or room adds none.
    const int room = maxParticles - static_cast<int>(particles.size());
    for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    // Seeding waits for the first particle. A seed other than 0 repeats the same sequence on every
    // run; 0 derives one from the instance id, masked to stay non-negative.
    if (!seeded) {
        seeded = true;
        random = RandomGenerator(
            seed != 0 ? seed : static_cast<std::int32_t>(InstanceId() * 2654435761u & 0x7fffffff));
    }
    const Transform& t = GetTransform();
    // Each particle takes four draws in a fixed order; adding or moving one changes the effect a
    // given seed produces.
    auto uniform = [this] { return static_cast<float>(random.NextDouble()); };
    // A direction within the cone around local +y, uniform over the cap of the sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // The area of a sphere's cap grows evenly with its height, so the cosine is drawn evenly and
    // not the angle, which would crowd the axis. The cone angle runs from axis to edge: at 90
    // degrees cosMax is 0, and a draw of 0.25 gives 0.75. At 0 degrees every particle goes
    // straight along the axis.
    const float cosTheta = 1.0f - uniform() * (1.0f - cosMax);
    // Rounding could push the difference below 0, and the root would then be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = uniform() * 2.0f * glm::pi<float>();
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    // A point on the disc of `radius`, uniform over its area.
    const float r = radius * std::sqrt(uniform());
    const float at = uniform() * 2.0f * glm::pi<float>();
    Particle p;
    p.position = t.TransformPoint(Vec3(r * std::cos(at), 0, r * std::sin(at)));
    // Only the rotation is applied, so the owner's scale does not change the speed.
    p.velocity = t.Rotation() * local * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles.push_back(p);
}

void ParticleSystem::Simulate(float step) {
    // A step of zero, as in a paused game, also keeps the collision events of the last real step.
    if (step <= 0) return;
    collisionEvents.clear();
    const Vec3 fall(0, -gravity * step, 0);
    for (Particle& p : particles) {
        p.age += step;
        // Velocity changes before position does: with gravity 10 and a step of 0.1, a particle at
        // rest gets a speed of 1 downwards and falls 0.1 in this same step.
        p.velocity += fall;
    }
    Steer(step);
    Move(step);
    // Must follow Move, which marks a particle killed by a collision by setting its age to its
    // lifetime.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Receivers run once the particle loops are done, and before the emission check, so a Stop
    // made by one takes effect in this step.
    if (!collisionEvents.empty()) DeliverCollisions();
    if (!emitting) return;

    // Emission over (cycleTime, cycleTime + step], cycle by cycle. A step never spans more
    // than a few cycles in play; the cap keeps a tiny authored duration from stalling a frame.
    float left = step;
    for (int cycles = 0; left > 0 && emitting && cycles < MaxCyclesPerStep; ++cycles) {
        const float from = cycleTime;
        // With duration 1, cycleTime 0.9 and a step of 0.3, the first pass covers 0.9 to 1 and
        // leaves 0.2 for a second pass from 0.
        const bool wraps = from + left >= duration;
        const float to = wraps ? duration : from + left;
        left = wraps ? left - (duration - from) : 0;
        // The carry keeps the fraction between steps: a rate of 10 over 0.25 makes 2.5, so 2 go
        // out and 0.5 waits.
        rateCarry += rateOverTime * (to - from);
        // The cap keeps a huge rate from overflowing the int. The carry is then cut to 1 at most,
        // so no backlog builds up.
        const int due = static_cast<int>(std::min(rateCarry, static_cast<float>(maxParticles) + 1));
        rateCarry = std::min(rateCarry - static_cast<float>(due), 1.0f);
        EmitMany(due);
        // The start is excluded and the end included, so a burst on a step boundary fires once. A
        // burst at 0 can never match, which is why Play and the start of a new cycle emit it
        // themselves. One later than the duration never fires.
        for (const ParticleBurst& b : bursts)
            if (b.time > from && b.time <= to) EmitMany(b.count);
        cycleTime = to;
        if (!wraps) break;
        if (!looping) {
            emitting = false;
            break;
        }
        cycleTime = 0;
        for (const ParticleBurst& b : bursts)
            if (b.time <= 0) EmitMany(b.count);
    }
}

void ParticleSystem::Steer(float step) {
    const Transform* target = homingTarget.Get();
    if (!target || homingRate <= 0) return;
    const Vec3 goal = target->Position();
    // The exponential makes homing independent of the frame rate. At rate 2, one step of 0.5
    // closes about 63% of the gap to the wanted velocity, and two steps of 0.25 close the same.
    const float turn = 1 - std::exp(-homingRate * step);
    for (Particle& p : particles) {
        if (p.age < homingDelay) continue;
        const Vec3 towards = goal - p.position;
        const float distance = glm::length(towards);
        // On the goal there is no direction to normalise, so the velocity stays as it is.
        if (distance < 1e-6f) continue;
        p.velocity += (towards / distance * homingSpeed - p.velocity) * turn;
    }
}

void ParticleSystem::Move(float step) {
    // Filtered once per step. The raw pointers serve only inside this method, before any receiver
    // is called.
    std::vector<const Collider*> targets;
    for (const Ref<Collider>& c : collision.colliders)
        if (const Collider* collider = c.Get(); collider && collider->IsActiveAndEnabled())
            targets.push_back(collider);
    for (Particle& p : particles) {
        const Vec3 from = p.position;
        p.position += p.velocity * step;
        if (targets.empty() || p.age >= p.lifetime) continue;
        // The first collider touched along the step is the one hit.
        const Collider* hit = nullptr;
        // Starts above 1, the largest fraction FirstTouch returns, so any touch beats it. On a tie
        // the collider listed first wins.
        float first = 2;
        for (const Collider* c : targets)
            if (std::optional<float> at = FirstTouch(*c, from, p.position, p.size * 0.5f);
                at && *at < first) {
                first = *at;
                hit = c;
            }
        if (!hit) continue;
        // One event per particle, so an object may appear several times. A particle that is not
        // killed flies on undeflected and adds an event in every step in which it still touches a
        // collider.
        collisionEvents.emplace_back(&hit->Owner());
        if (collision.killOnCollision) {
            // Pulls the particle back to the point of contact: a step from 0 to 10 touched at 0.3
            // ends at 3.
            p.position = from + (p.position - from) * first;
            p.age = p.lifetime;
        }
    }
}

// Tells each hit object once per step, however many particles struck it, and tells this system's
// own object about each of them.
void ParticleSystem::DeliverCollisions() {
    // Receivers may change what they sit on, so each list is taken before it is called.
    auto receiversOn = [](SceneObject& o) {
        std::vector<Ref<Component>> found;
        for (const auto& c : o.Components())
            if (dynamic_cast<ParticleCollisionReceiver*>(c.get())) found.emplace_back(c.get());
        return found;
    };
    auto tell = [](const std::vector<Ref<Component>>& receivers, SceneObject& other) {
        // Checked again right before each call, since an earlier receiver may have destroyed or
        // disabled this one.
        for (const Ref<Component>& r : receivers)
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                dynamic_cast<ParticleCollisionReceiver*>(c)->OnParticleCollision(other);
    };
    std::vector<SceneObject*> told;
    // Loops over a copy, so a receiver that causes the event list to change cannot upset the
    // iteration.
    for (const Ref<SceneObject>& e : std::vector<Ref<SceneObject>>(collisionEvents)) {
        SceneObject* hit = e.Get();
        if (!hit || std::find(told.begin(), told.end(), hit) != told.end()) continue;
        told.push_back(hit);
        tell(receiversOn(*hit), Owner());
        tell(receiversOn(Owner()), *hit);
    }
}

// Counts the particles that hit the object in the last step, since each adds at most one event per
// step.
int ParticleSystem::CollisionEventsWith(const SceneObject& object) const {
    return static_cast<int>(std::count_if(collisionEvents.begin(), collisionEvents.end(),
                                          [&](const Ref<SceneObject>& e) { return e.Get() == &object; }));
}

float ParticleSystem::SizeFactor(float lifeFraction) const {
    if (sizeOverLifetime.empty()) return 1;
    if (sizeOverLifetime.size() == 1) return sizeOverLifetime.front();
    // The entries are spread evenly over the life. For sizes 0, 1, 0.5 and fraction 0.75, x is
    // 1.5, which is halfway between the last two and gives 0.75.
    const float x = std::clamp(lifeFraction, 0.0f, 1.0f) * static_cast<float>(sizeOverLifetime.size() - 1);
    // At the end of life x equals the last index; the limit keeps the entry after i in range.
    const std::size_t i = std::min(static_cast<std::size_t>(x), sizeOverLifetime.size() - 2);
    const float f = x - static_cast<float>(i);
    return sizeOverLifetime[i] + (sizeOverLifetime[i + 1] - sizeOverLifetime[i]) * f;
}

// Appends to what the caller has already collected and does not clear it.
void ParticleSystem::AppendParticles(std::vector<ParticleInstance>& out) const {
    out.reserve(out.size() + particles.size());
    for (const Particle& p : particles)
        out.push_back({p.position, p.size * SizeFactor(p.age / p.lifetime), p.color});
}

}  // namespace kiln
