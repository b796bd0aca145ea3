#pragma once
/// `YardArea`: where a level's yard lies on the ground and where its play happens, read off the
/// level as it is built. The yard is everything solid the level stands on or is walled in by
/// (the ground and the walls: its colliders that are not triggers); the play area is where its
/// stacks are (producers' outputs, machines, counters, constructs), its machines, customer
/// spots and request boards, and where the player starts.
/// Both are rectangles on the ground, in world x and z.

#include "kiln/core/Math.h"

namespace kiln {
class SceneObject;
}

struct GroundRect {
    kiln::Vec2 min{0, 0};  ///< x, z
    kiln::Vec2 max{0, 0};
    bool empty = true;

    void Add(kiln::Vec2 point);
    void Add(const GroundRect& other);
    kiln::Vec2 Size() const { return empty ? kiln::Vec2(0) : max - min; }
    kiln::Vec2 Center() const { return empty ? kiln::Vec2(0) : (min + max) * 0.5f; }
    GroundRect Grown(float margin) const;
};

struct YardArea {
    GroundRect yard;
    GroundRect play;

    /// Reads both off the level root `level` and everything below it.
    static YardArea Of(const kiln::SceneObject& level);
};
