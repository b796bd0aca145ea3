#pragma once
/// `Follow`: a trail of positions kept in a ring of fixed size (1000 points), each with the
/// trail length from the first point up to it, so a follower can ask where the trail was a
/// given distance back from its newest point. `Capacity` may be lowered to shorten the ring
/// but must stay between 1 and 1000 (the ring is made once).

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

#include <vector>

namespace Kelvo::Base {

class Follow : public kiln::Component {
    KILN_OBJECT(Follow, kiln::Component)
public:
    struct FollowPoint {
        kiln::Vec3 Position{0, 0, 0};
        float DistanceFromStart = 0;  ///< trail length from the first point since the last reset, units
        FollowPoint() = default;
        FollowPoint(kiln::Vec3 pos, float distance) : Position(pos), DistanceFromStart(distance) {}
    };

    static constexpr int RingSize = 1000;

    Follow() : ringPoints(RingSize) {}

    int Capacity() const { return capacity; }
    /// Values outside 1..1000 are refused with an error line.
    void SetCapacity(int value);

    /// Forgets the trail (the stored points stay, unread).
    void Reset() {
        index = -1;
        filled = false;
    }
    /// Appends `position` as the newest point.
    void AddPosition(kiln::Vec3 position);
    /// The point lying `distance` back along the trail from the newest point: the newest for
    /// 0 or less, the oldest kept beyond the trail's length, interpolated in between. Needs at
    /// least one point since creation or the last reset (else the origin, logged).
    kiln::Vec3 GetPositionFromEnd(float distance) const;

    bool IsEmpty() const { return index < 0; }
    bool IsFilled() const { return filled; }

private:
    int capacity = RingSize;
    std::vector<FollowPoint> ringPoints;
    int index = -1;
    bool filled = false;
};

}  // namespace Kelvo::Base
