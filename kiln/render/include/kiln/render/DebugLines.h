#pragma once
/// `DebugLines`: line segments that developers draw to see what the code does (box casts, paths).
/// One per World (`world.Service<DebugLines>()`). A line lives `duration` seconds of game time
/// from when it was added (0: until the end of the current frame) and is drawn by the windowed
/// renderer in every frame's render step while it lives; headless runs only keep the list.

#include "kiln/core/Math.h"
#include "kiln/core/World.h"

#include <vector>

namespace kiln {

struct DebugLine {
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    Color color{1, 1, 1, 1};
    double expires = 0;  ///< game time after which it goes, at the end of a frame
    bool depthTest = true;  ///< hidden behind nearer geometry
};

class DebugLines : public WorldService, public WorldSystem {
public:
    explicit DebugLines(World& world);
    ~DebugLines() override;

    /// `duration` in seconds of game time; 0 draws it in this frame only.
    void DrawLine(Vec3 from, Vec3 to, Color color, float duration = 0, bool depthTest = true);
    const std::vector<DebugLine>& Lines() const { return lines; }
    void Clear() { lines.clear(); }

    /// Drops the lines whose time is up (the frame's end step).
    void OnEndOfFrame() override;

private:
    World& world;
    std::vector<DebugLine> lines;
};

}  // namespace kiln
