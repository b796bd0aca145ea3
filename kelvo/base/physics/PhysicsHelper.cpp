/*
 * Forwards box queries to a PhysicsWorld through paired overloads: one takes a ready Box, the
 * other a collider that is converted on the spot. The two differ in how they find the physics
 * world, and only the Box overloads handle having none: they log an error and return the same
 * answer as a query that found nothing. Both BoxCast overloads go through Cast, which turns the
 * optional hit into a bool and an output argument; the other queries call the physics world
 * directly.
 */
#include "kelvo/base/physics/PhysicsHelper.h"

#include "kelvo/base/physics/BoxColliderExtensions.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/physics/PhysicsWorld.h"

namespace Kelvo::Base {
namespace {

// Gives null when no World is current, so each caller has to test the result before using it. The
// error is logged on every such call, so a query repeated each frame also logs each frame.
kiln::PhysicsWorld* Physics() {
    kiln::World* world = kiln::World::Current();
    if (!world) {
        kiln::Log::Error("PhysicsHelper: there is no World to query");
        return nullptr;
    }
    return &world->Service<kiln::PhysicsWorld>();
}

// Returns a reference because the world comes from the collider itself: the collider overloads
// have no null case to handle and don't depend on which World is current.
kiln::PhysicsWorld& Physics(const kiln::BoxCollider& collider) {
    return collider.GetWorld().Service<kiln::PhysicsWorld>();
}

// Takes a pointer so that both overloads can share it: the Box form may pass null, while the
// collider form passes the address of a reference.
bool Cast(kiln::PhysicsWorld* physics, const Box& box, kiln::Vec3 direction, kiln::CastHit& hitInfo,
          float maxDistance, std::int32_t layerMask, kiln::QueryTriggerInteraction q) {
    // Cleared before the null test, so a caller that reuses one CastHit doesn't see the previous
    // query's data after a miss or when there is no world.
    hitInfo = kiln::CastHit{};
    if (!physics) return false;
    auto hit =
        physics->BoxCast(box.center, box.halfExtents, box.rotation, direction, maxDistance, layerMask, q);
    if (hit) hitInfo = *hit;
    return hit.has_value();
}

}  // namespace

bool PhysicsHelper::BoxCast(const Box& box, kiln::Vec3 direction, kiln::CastHit& hitInfo, float maxDistance,
                            std::int32_t layerMask, Trigger q) {
    return Cast(Physics(), box, direction, hitInfo, maxDistance, layerMask, q);
}
bool PhysicsHelper::BoxCast(const kiln::BoxCollider& collider, kiln::Vec3 direction, kiln::CastHit& hitInfo,
                            float maxDistance, std::int32_t layerMask, Trigger q) {
    return Cast(&Physics(collider), BoxColliderExtensions::GetWorldBox(collider), direction, hitInfo,
                maxDistance, layerMask, q);
}

std::vector<kiln::CastHit> PhysicsHelper::BoxCastAll(const Box& box, kiln::Vec3 direction, float maxDistance,
                                                     std::int32_t layerMask, Trigger q) {
    kiln::PhysicsWorld* physics = Physics();
    // An empty list stands for both no hits and no world; only the logged error tells them apart.
    if (!physics) return {};
    return physics->BoxCastAll(box.center, box.halfExtents, box.rotation, direction, maxDistance, layerMask,
                               q);
}
std::vector<kiln::CastHit> PhysicsHelper::BoxCastAll(const kiln::BoxCollider& collider, kiln::Vec3 direction,
                                                     float maxDistance, std::int32_t layerMask, Trigger q) {
    // The world box is worked out anew on each call, so the query follows the collider's transform
    // as it is now.
    Box box = BoxColliderExtensions::GetWorldBox(collider);
    return Physics(collider).BoxCastAll(box.center, box.halfExtents, box.rotation, direction, maxDistance,
                                        layerMask, q);
}

int PhysicsHelper::BoxCastNonAlloc(const Box& box, kiln::Vec3 direction, std::span<kiln::CastHit> results,
                                   float maxDistance, std::int32_t layerMask, Trigger q) {
    kiln::PhysicsWorld* physics = Physics();
    // This early return leaves `results` untouched, so callers must read entries only up to the
    // returned count.
    if (!physics) return 0;
    return physics->BoxCastNonAlloc(box.center, box.halfExtents, box.rotation, direction, results,
                                    maxDistance, layerMask, q);
}
int PhysicsHelper::BoxCastNonAlloc(const kiln::BoxCollider& collider, kiln::Vec3 direction,
                                   std::span<kiln::CastHit> results, float maxDistance,
                                   std::int32_t layerMask, Trigger q) {
    Box box = BoxColliderExtensions::GetWorldBox(collider);
    return Physics(collider).BoxCastNonAlloc(box.center, box.halfExtents, box.rotation, direction, results,
                                             maxDistance, layerMask, q);
}

bool PhysicsHelper::CheckBox(const Box& box, std::int32_t layermask, Trigger q) {
    kiln::PhysicsWorld* physics = Physics();
    // The && stops at a null pointer, so a missing world counts as no overlap.
    return physics && physics->CheckBox(box.center, box.halfExtents, box.rotation, layermask, q);
}
bool PhysicsHelper::CheckBox(const kiln::BoxCollider& collider, std::int32_t layermask, Trigger q) {
    Box box = BoxColliderExtensions::GetWorldBox(collider);
    return Physics(collider).CheckBox(box.center, box.halfExtents, box.rotation, layermask, q);
}

std::vector<kiln::Ref<kiln::Collider>> PhysicsHelper::OverlapBox(const Box& box, std::int32_t layerMask,
                                                                 Trigger q) {
    kiln::PhysicsWorld* physics = Physics();
    if (!physics) return {};
    return physics->OverlapBox(box.center, box.halfExtents, box.rotation, layerMask, q);
}
std::vector<kiln::Ref<kiln::Collider>> PhysicsHelper::OverlapBox(const kiln::BoxCollider& collider,
                                                                 std::int32_t layerMask, Trigger q) {
    Box box = BoxColliderExtensions::GetWorldBox(collider);
    return Physics(collider).OverlapBox(box.center, box.halfExtents, box.rotation, layerMask, q);
}

int PhysicsHelper::OverlapBoxNonAlloc(const Box& box, std::span<kiln::Ref<kiln::Collider>> results,
                                      std::int32_t layerMask, Trigger q) {
    kiln::PhysicsWorld* physics = Physics();
    // Refs left in `results` by an earlier call stay there on this path; the count of 0 is what
    // marks them as stale.
    if (!physics) return 0;
    return physics->OverlapBoxNonAlloc(box.center, box.halfExtents, box.rotation, results, layerMask, q);
}
int PhysicsHelper::OverlapBoxNonAlloc(const kiln::BoxCollider& collider,
                                      std::span<kiln::Ref<kiln::Collider>> results, std::int32_t layerMask,
                                      Trigger q) {
    Box box = BoxColliderExtensions::GetWorldBox(collider);
    return Physics(collider).OverlapBoxNonAlloc(box.center, box.halfExtents, box.rotation, results, layerMask,
                                                q);
}

}  // namespace Kelvo::Base
