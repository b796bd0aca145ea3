#include "kiln/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace kiln::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to stderr: the log's sinks may be what is broken, and the program ends here.
    std::fprintf(stderr, "%s:%d: KILN_ASSERT(%s) failed: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace kiln::detail
