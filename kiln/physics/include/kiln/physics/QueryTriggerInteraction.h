#pragma once
/// Whether a query (cast, overlap, check) counts trigger colliders: as the physics world's
/// global setting says (`PhysicsWorld::QueriesHitTriggers`), never, or always.

namespace kiln {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace kiln
