#pragma once
/// `GlBackend`: draws frame draw lists with OpenGL 3.3 core (the GLES 3.0 subset). Made by the
/// window once its context is current, and used on that thread only. Meshes are built on first
/// use and kept; sprite images are read from the content folder on first use and kept; the font
/// is baked once. Every draw call goes through one counter, so `LastDrawCalls` is exact.

#include "kiln/render/ImageFile.h"
#include "kiln/render/RenderBackend.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kiln {

struct GlBackendOptions {
    std::filesystem::path contentFolder = "content";  ///< where sprite image paths start
    std::filesystem::path fontFile;  ///< empty: `FontAtlas::FindDefaultFont()`
};

class GlBackend : public RenderBackend {
public:
    /// Needs a current OpenGL 3.3 (or newer) core context. On failure returns nothing and says
    /// why in `error` (shader log, missing font).
    static std::unique_ptr<GlBackend> Create(const GlBackendOptions& options, std::string& error);
    ~GlBackend() override;

    void DrawFrame(const FrameDrawList& list) override;
    int LastDrawCalls() const override;
    /// The picture drawn so far this frame (the back buffer, before the swap).
    ImagePixels ReadPixels(int width, int height) const;
    /// "renderer (version)" of the context, for the log.
    std::string Description() const;

private:
    GlBackend();
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace kiln
