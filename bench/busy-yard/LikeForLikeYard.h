#pragma once
/// The like-for-like busy yard (docs/PERFORMANCE.md has its rules): 100 producers,
/// straight moves, a feeder, 20 chop machines with arc flights and a sink, built as a kiln game
/// of that size would be: bricks are scene objects parented to their stacks, the chop work is a
/// routine, every hook is a component.

#include "bench/busy-yard/YardCounts.h"

#include <memory>

namespace kiln {
class World;
}

namespace busyyard {

struct YardState;

class LikeForLikeYard {
public:
    explicit LikeForLikeYard(kiln::World& world);
    ~LikeForLikeYard();
    /// One frame: game time advances by 1/60 s (a double, as the workload's timers need), then
    /// the world runs its frame.
    void RunFrame();
    YardCounts Counts() const;

private:
    kiln::World& world;
    std::unique_ptr<YardState> state;
};

}  // namespace busyyard
