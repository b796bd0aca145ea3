#include "kiln/render/DebugLines.h"

#include <algorithm>

namespace kiln {

DebugLines::DebugLines(World& w) : world(w) {
    world.AddSystem(*this);
}

DebugLines::~DebugLines() {
    world.RemoveSystem(*this);
}

void DebugLines::DrawLine(Vec3 from, Vec3 to, Color color, float duration, bool depthTest) {
    lines.push_back({from, to, color, world.GetClock().Time() + std::max(duration, 0.0f), depthTest});
}

void DebugLines::OnEndOfFrame() {
    // Time stands still until the next frame's clock step, so a 0-second line has had its frame.
    double now = world.GetClock().Time();
    std::erase_if(lines, [now](const DebugLine& l) { return l.expires <= now; });
}

}  // namespace kiln
