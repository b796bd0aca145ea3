#pragma once
/// What a busy-yard run has done so far, printed after frames 600 and 3600.

#include <cstddef>
#include <cstdint>

namespace busyyard {

struct YardCounts {
    std::int64_t bricksLive = 0;
    std::int64_t bricksMade = 0;
    std::int64_t halvesMade = 0;
    std::size_t movers = 0;
    std::size_t routines = 0;
    std::size_t producerSettled = 0, producerIncoming = 0;
    std::size_t inputSettled = 0;
    std::size_t outputSettled = 0, outputIncoming = 0;
};

}  // namespace busyyard
