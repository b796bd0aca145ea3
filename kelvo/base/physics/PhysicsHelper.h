#pragma once
/// `PhysicsHelper`: box queries against the physics world, for a `Box` or a box collider (first
/// turned into its world box by `BoxColliderExtensions::GetWorldBox`). Each passes the box's
/// centre, half extents and rotation with the other arguments to the physics world's query of
/// the same kind and returns its answer unchanged. The casts and `CheckBox` leave out layer 2
/// by default (−5); the overlaps select every layer (−1). The `NonAlloc` forms write into the
/// caller's arrays and allocate no result arrays.
///
/// The box forms ask the current World's physics; the collider forms ask the collider's.

#include <limits>
#include <span>
#include <vector>

#include "kelvo/base/math/Box.h"
#include "kiln/core/Ref.h"
#include "kiln/physics/CastHit.h"
#include "kiln/physics/LayerMask.h"
#include "kiln/physics/QueryTriggerInteraction.h"

namespace kiln {
class BoxCollider;
class Collider;
class PhysicsWorld;
}  // namespace kiln

namespace Kelvo::Base {

struct PhysicsHelper {
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    using Trigger = kiln::QueryTriggerInteraction;

    /// True when the box swept along `direction` for up to `maxDistance` hits a collider on a
    /// selected layer; `hitInfo` describes the first hit (a blank hit otherwise).
    static bool BoxCast(const Box& box, kiln::Vec3 direction, kiln::CastHit& hitInfo,
                        float maxDistance = Infinity, std::int32_t layerMask = kiln::DefaultCastLayers,
                        Trigger queryTriggerInteraction = Trigger::UseGlobal);
    static bool BoxCast(const kiln::BoxCollider& collider, kiln::Vec3 direction, kiln::CastHit& hitInfo,
                        float maxDistance = Infinity, std::int32_t layerMask = kiln::DefaultCastLayers,
                        Trigger queryTriggerInteraction = Trigger::UseGlobal);

    /// Every hit along the sweep, nearest first.
    static std::vector<kiln::CastHit> BoxCastAll(const Box& box, kiln::Vec3 direction,
                                                 float maxDistance = Infinity,
                                                 std::int32_t layerMask = kiln::DefaultCastLayers,
                                                 Trigger queryTriggerInteraction = Trigger::UseGlobal);
    static std::vector<kiln::CastHit> BoxCastAll(const kiln::BoxCollider& collider, kiln::Vec3 direction,
                                                 float maxDistance = Infinity,
                                                 std::int32_t layerMask = kiln::DefaultCastLayers,
                                                 Trigger queryTriggerInteraction = Trigger::UseGlobal);

    /// The number of hits written into `results`, at most its length.
    static int BoxCastNonAlloc(const Box& box, kiln::Vec3 direction, std::span<kiln::CastHit> results,
                               float maxDistance = Infinity, std::int32_t layerMask = kiln::DefaultCastLayers,
                               Trigger queryTriggerInteraction = Trigger::UseGlobal);
    static int BoxCastNonAlloc(const kiln::BoxCollider& collider, kiln::Vec3 direction,
                               std::span<kiln::CastHit> results, float maxDistance = Infinity,
                               std::int32_t layerMask = kiln::DefaultCastLayers,
                               Trigger queryTriggerInteraction = Trigger::UseGlobal);

    /// True when the box overlaps any collider on a selected layer.
    static bool CheckBox(const Box& box, std::int32_t layermask = kiln::DefaultCastLayers,
                         Trigger queryTriggerInteraction = Trigger::UseGlobal);
    static bool CheckBox(const kiln::BoxCollider& collider, std::int32_t layermask = kiln::DefaultCastLayers,
                         Trigger queryTriggerInteraction = Trigger::UseGlobal);

    /// Every collider the box overlaps.
    static std::vector<kiln::Ref<kiln::Collider>> OverlapBox(
        const Box& box, std::int32_t layerMask = kiln::AllLayers,
        Trigger queryTriggerInteraction = Trigger::UseGlobal);
    static std::vector<kiln::Ref<kiln::Collider>> OverlapBox(
        const kiln::BoxCollider& collider, std::int32_t layerMask = kiln::AllLayers,
        Trigger queryTriggerInteraction = Trigger::UseGlobal);

    /// The number of colliders written into `results`, at most its length.
    static int OverlapBoxNonAlloc(const Box& box, std::span<kiln::Ref<kiln::Collider>> results,
                                  std::int32_t layerMask = kiln::AllLayers,
                                  Trigger queryTriggerInteraction = Trigger::UseGlobal);
    static int OverlapBoxNonAlloc(const kiln::BoxCollider& collider,
                                  std::span<kiln::Ref<kiln::Collider>> results,
                                  std::int32_t layerMask = kiln::AllLayers,
                                  Trigger queryTriggerInteraction = Trigger::UseGlobal);
};

}  // namespace Kelvo::Base
