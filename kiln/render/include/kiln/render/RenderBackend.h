#pragma once
/// `RenderBackend`: what turns a `FrameDrawList` into pixels. The OpenGL back-end lives with the
/// window (kiln/platform); `NullRenderBackend` draws nothing and only counts, for headless runs
/// and tests. Called in the frame's render step, once per frame.

#include "kiln/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace kiln {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void DrawFrame(const FrameDrawList& list) = 0;
    /// Draw calls issued for the last frame.
    virtual int LastDrawCalls() const = 0;
};

class NullRenderBackend : public RenderBackend {
public:
    void DrawFrame(const FrameDrawList& list) override {
        drawCalls = CountDrawCalls(list);
        ++frames;
    }
    int LastDrawCalls() const override { return drawCalls; }
    int Frames() const { return frames; }

private:
    int drawCalls = 0;
    int frames = 0;
};

}  // namespace kiln
