#pragma once
/// Resident memory of this process, in bytes (0 where the system doesn't say).

#include <cstdint>

namespace busyyard {

std::int64_t ResidentBytes();

}  // namespace busyyard
