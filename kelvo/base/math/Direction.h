#pragma once

#include <cstdint>

namespace Kelvo::Base {

/// The four screen directions.
enum class Direction : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

struct DirectionHelper {
    /// True for Up/Down and Left/Right, in either order.
    static bool IsOpposite(Direction dir1, Direction dir2) {
        auto pair = [&](Direction a, Direction b) {
            return (dir1 == a && dir2 == b) || (dir1 == b && dir2 == a);
        };
        return pair(Direction::Up, Direction::Down) || pair(Direction::Left, Direction::Right);
    }
};

}  // namespace Kelvo::Base
