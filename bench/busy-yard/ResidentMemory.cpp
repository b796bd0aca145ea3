#include "bench/busy-yard/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace busyyard {

std::int64_t ResidentBytes() {
    // The second number of statm is the resident set in pages.
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace busyyard
