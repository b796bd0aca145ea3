#pragma once

#include <string_view>

namespace kiln {

/// Where a World's event trace goes: one finished line per event. The app sets one on the
/// World when asked to trace (`World::SetTrace`); while none is set, emitters skip all their
/// work after one pointer test. The sink is owned by whoever set it and must outlive its use.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    /// Takes one line (without its line break).
    virtual void WriteLine(std::string_view line) = 0;
};

}  // namespace kiln
