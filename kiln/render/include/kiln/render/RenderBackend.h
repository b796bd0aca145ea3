#pragma once
/// `RenderBackend`: what turns a `FrameDrawList` into pixels, called by `RenderSystem` in the
/// frame's render step, once per frame. The OpenGL one (`GlBackend`, built here as kiln_render_gl)
/// is made and set by the window once its context is current; `NullRenderBackend` draws nothing
/// and only counts, for tests. A headless run sets no back-end at all, so it builds no draw list.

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
