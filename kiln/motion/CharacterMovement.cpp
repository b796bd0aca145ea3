/*
 * Moves a character by sweeping its capsule through the world in each physics step. MoveInStep
 * accelerates toward the velocity the subclass wants, turns the transform, frees the capsule from
 * overlaps, sweeps and slides it along what it hits, and last probes for ground. velocity and
 * grounded carry over from one step to the next, while hits and contacts are buffers refilled by
 * each query. OnEnable must have run first, since it sets the physics pointer.
 */
#include "kiln/motion/CharacterMovement.h"

#include <algorithm>
#include <cmath>

#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/CapsuleCollider.h"

namespace kiln {
namespace {
// Upper bound on sweeps in one step; motion still left after the last one is dropped.
constexpr int SlideIterations = 4;
}  // namespace

void CharacterMovement::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("speed", speed);
    v.Field("acceleration", acceleration);
    v.Field("turnSpeed", turnSpeed);
    v.Field("gravity", gravity);
    v.Field("maxFallSpeed", maxFallSpeed);
    v.Field("slopeLimit", slopeLimit);
    v.Field("skinWidth", skinWidth);
    v.Field("groundSnap", groundSnap);
}

void CharacterMovement::Warp(Vec3 position) {
    GetTransform().SetPosition(position);
    velocity = Vec3(0);
    grounded = false;
}

void CharacterMovement::OnEnable() {
    physics = &GetWorld().Service<PhysicsWorld>();
    physics->AddMover(*this);
}

void CharacterMovement::OnDisable() {
    if (physics) physics->RemoveMover(*this);
    // Enabling it again starts from rest.
    velocity = Vec3(0);
}

// Takes the first blocking hit in the order CastShape lists them, so stopping at the nearest
// surface depends on that order. The threshold is a cosine, so direction must have unit length.
std::optional<CastHit> CharacterMovement::Sweep(const CollisionShape& shape, Vec3 from, Quat rotation,
                                                Vec3 direction, float distance, const QueryOptions& options) {
    hits.clear();
    physics->CastShape(shape, from, rotation, direction, distance, options, hits);
    // Only what the move runs into blocks it; a surface it slides along or leaves does not.
    for (const CastHit& h : hits)
        if (glm::dot(h.normal, direction) < -1e-4f) return h;
    return std::nullopt;
}

Vec3 CharacterMovement::PushOut(const CollisionShape& shape, Vec3 at, Quat rotation,
                                const QueryOptions& options) {
    // Leaving one collider can press the shape into another, so the overlap is measured again, up
    // to three times. Depths up to 1e-4 are ignored, so mere touching causes no push.
    for (int i = 0; i < 3; ++i) {
        contacts.clear();
        physics->OverlapShape(shape, at, rotation, options, contacts);
        Vec3 push(0);
        for (const ShapeContact& c : contacts)
            if (c.depth > 1e-4f) push += c.normal * c.depth;
        if (push == Vec3(0)) break;
        at += push;
    }
    return at;
}

void CharacterMovement::MoveInStep(float step) {
    // Subclasses may divide by the step, as AgentMovement does, so zero must stop here.
    if (!physics || step <= 0) return;
    Transform& t = GetTransform();
    Vec3 wanted = Flat(WantedVelocity(step));
    // The change is at most acceleration * step: 20 units/s² over 0.02 s gives 0.4 units/s.
    Vec3 horizontal = MoveTowards(Flat(velocity), wanted, acceleration * step);
    horizontal = Flat(LimitVelocity(horizontal, step));

    // Facing follows the wanted direction and not the actual one, so sliding along a wall doesn't
    // turn the character by default.
    Vec3 face = Flat(FacingDirection(wanted));
    if (glm::length(face) > 1e-4f)
        t.SetRotation(RotateTowards(t.Rotation(), LookRotation(glm::normalize(face)), turnSpeed * step));

    auto* capsule = GetComponent<CapsuleCollider>();
    if (!capsule || !capsule->IsActiveAndEnabled() || !capsule->FieldProblem().empty()) {
        t.SetPosition(t.Position() + horizontal * step);
        velocity = horizontal;
        grounded = false;
        physics->SyncObject(Owner());
        return;
    }

    float vy = velocity.y;
    // On the ground the fall speed stays at zero instead of building up; in the air a gravity of
    // 20 takes off 0.4 units/s per 0.02 s.
    vy = grounded && vy <= 0 ? 0 : std::max(vy - gravity * step, -maxFallSpeed);

    QueryOptions options;
    options.layerMask = physics->Layers().InteractingLayers(Owner().Layer());
    options.triggers = QueryTriggerInteraction::Ignore;
    options.ignore = capsule;
    options.initialOverlapsHit = false;

    // Sweeps use the capsule grown by the skin: where the grown one touches, the real one is
    // exactly a skin away, whatever the angle of the move.
    CollisionShape shape = capsule->ScaledShape(t.LossyScale());
    shape.axis = 1;
    shape.radius += skinWidth;
    Quat rotation = t.Rotation();
    // Measured after the turn above so that it fits the new rotation. pos follows the capsule's
    // centre, and the offset comes off again at the end.
    Vec3 offset = t.TransformPoint(capsule->Center()) - t.Position();
    Vec3 start = t.Position() + offset;
    Vec3 pos = PushOut(shape, start, rotation, options);
    // The flatter the ground, the larger its normal's y: a limit of 45 degrees gives about 0.707,
    // and anything below that is too steep.
    float walkable = std::cos(Radians(slopeLimit));

    Vec3 move = (horizontal + Vec3(0, vy, 0)) * step;
    for (int i = 0; i < SlideIterations; ++i) {
        float length = glm::length(move);
        if (length < 1e-6f) break;
        Vec3 dir = move / length;
        std::optional<CastHit> hit = Sweep(shape, pos, rotation, dir, length, options);
        float travel = hit ? std::clamp(hit->distance, 0.0f, length) : length;
        pos += dir * travel;
        if (!hit || travel >= length) break;
        Vec3 n = hit->normal;
        // Only the unspent distance slides on. A move of 1 along x that meets a 45 degree wall
        // after 0.4 has 0.6 left, which becomes 0.3 along x and 0.3 along z.
        move = dir * (length - travel);
        move -= n * glm::dot(move, n);  // slide along what it ran into
        if (n.y >= walkable) {
            vy = std::max(vy, 0.0f);
        } else if (n.y <= -walkable) {
            vy = std::min(vy, 0.0f);  // a ceiling
        } else {
            // A wall takes away the part of the walk that goes into it.
            Vec3 wall = Flat(n);
            if (glm::length(wall) > 1e-6f) {
                wall = glm::normalize(wall);
                float into = glm::dot(horizontal, wall);
                // Without this the blocked speed would stay in velocity and carry into the next
                // step.
                if (into < 0) horizontal -= wall * into;
            }
        }
    }

    grounded = false;
    // Skipped while rising, so the snap can't pull the character back down. Ground that is too
    // steep leaves it ungrounded, and gravity keeps acting.
    if (vy <= 0) {
        std::optional<CastHit> ground = Sweep(shape, pos, rotation, -Axis::Up, groundSnap, options);
        if (ground && ground->normal.y >= walkable) {
            pos.y -= ground->distance;  // a skin above it
            grounded = true;
            vy = 0;
        }
    }

    velocity = horizontal + Vec3(0, vy, 0);
    t.SetPosition(pos - offset);
    physics->SyncObject(Owner());
}

}  // namespace kiln
