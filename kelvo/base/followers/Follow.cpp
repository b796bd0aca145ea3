/*
 * Keeps a trail of positions in a ring, each with its path length from the first point.
 * AddPosition extends the trail, overwriting the oldest point once the ring is full, and
 * GetPositionFromEnd walks back from the newest and interpolates. Both rely on index, negative
 * while the trail is empty.
 */
#include "kelvo/base/followers/Follow.h"

#include "kiln/core/Log.h"

#include <algorithm>

namespace Kelvo::Base {

void Follow::SetCapacity(int value) {
    if (value < 1 || value > RingSize) {
        kiln::Log::Error("Follow on '{}': Capacity {} is outside 1..{}; it stays {}", Name(), value, RingSize,
                         capacity);
        return;
    }
    capacity = value;
}

void Follow::AddPosition(kiln::Vec3 position) {
    float step = 0, before = 0;
    if (index >= 0) {
        const FollowPoint& newest = ringPoints[static_cast<std::size_t>(index)];
        step = glm::distance(newest.Position, position);
        before = newest.DistanceFromStart;
    }
    const int next = (index + 1) % capacity;
    // With capacity 4, index 3 wraps to 0, and from then on the slot after index holds the oldest
    // point.
    if (next < index) filled = true;
    ringPoints[static_cast<std::size_t>(next)] = FollowPoint(position, step + before);
    index = next;
}

kiln::Vec3 Follow::GetPositionFromEnd(float distance) const {
    if (index < 0) {
        kiln::Log::Error("Follow on '{}': GetPositionFromEnd on an empty trail", Name());
        return kiln::Vec3(0);
    }
    auto at = [this](int slot) -> const FollowPoint& { return ringPoints[static_cast<std::size_t>(slot)]; };
    const float target = std::max(at(index).DistanceFromStart - distance, 0.0f);
    const int oldest = filled ? (index + 1) % capacity : 0;
    int later = index, current = index;
    // With stored distances 0, 3 and 7 and distance 2, target is 5; the walk stops with current at
    // 3 and later at 7, giving t = 0.5.
    while (later != oldest && at(current).DistanceFromStart > target) {
        later = current;
        current = current == 0 ? capacity - 1 : current - 1;
    }
    const FollowPoint& a = at(current);
    const FollowPoint& b = at(later);
    const float span = b.DistanceFromStart - a.DistanceFromStart;
    if (current == later || span == 0) return a.Position;
    // When target lies before the oldest kept point, current has wrapped round to the newest: with
    // oldest 10, newest 20 and target 5, t is 1.5 and the clamp yields the oldest position.
    const float t = std::clamp((target - a.DistanceFromStart) / span, 0.0f, 1.0f);
    return a.Position + (b.Position - a.Position) * t;
}

}  // namespace Kelvo::Base
