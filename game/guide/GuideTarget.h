#pragma once
/// `GuideTarget`: where a player should go next on a level, as the on-screen guide points:
/// - carrying bricks a receiver wants (a drop-off's quota, a customer's or a construct's order,
///   a machine whose product is wanted further on): that receiver, the nearest first;
/// - carrying bricks a colour gate would paint into wanted ones: the gate;
/// - else the nearest output stack that holds (or will hold) bricks wanted somewhere, one that
///   holds them now preferred;
/// - else nothing.
/// It reads the level as the auto-player does (`LevelSight`, its receiver rules and machine
/// chain) and changes nothing.

#include <memory>
#include <vector>

#include "game/autoplay/ReceiverRule.h"
#include "kiln/core/Math.h"

namespace kiln {
class SceneObject;
}

struct GuideTarget {
    enum class Kind { None, PickUp, Bring, Paint };
    Kind kind = Kind::None;
    kiln::Vec3 position{0, 0, 0};  ///< on the ground, in the middle of the stack or gate
    float radius = 1;  ///< how far the spot reaches on the ground (half its larger side)
    float top = 0;  ///< world height of the top of what stands there (a stack's top brick)

    /// The receiver rules the guide plans with: drop-offs, customers, constructs.
    static std::vector<std::shared_ptr<const ReceiverRule>> DefaultRules();
    /// The next target on `level` (a level root).
    static GuideTarget Next(kiln::SceneObject& level,
                            const std::vector<std::shared_ptr<const ReceiverRule>>& rules);
};
