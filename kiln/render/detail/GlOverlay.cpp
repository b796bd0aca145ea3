// Over every camera: the UI, the statistics lines and the banner, in screen pixels.

#include "kiln/render/detail/GlBackendImpl.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace kiln {
namespace {

/// A point of the screen's plane, for what is laid out in screen pixels.
Vec3 OnScreen(Vec2 p) {
    return Vec3(p, 0);
}

}  // namespace

// Draws in layers: UI items in list order, then the statistics, then the banner over both. Depth
// testing is off, so the order of drawing alone decides what lies on top.
void GlBackend::Impl::DrawUi(const FrameDrawList& list) {
    glViewport(0, 0, list.width, list.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the bottom left and y pointing up.
    Mat4 screen =
        glm::ortho(0.0f, static_cast<float>(list.width), 0.0f, static_cast<float>(list.height), -1.0f, 1.0f);
    GLuint current = 0;
    bool any = false;
    for (const UiItem& item : list.ui) {
        const gl::Texture* t = item.kind == UiItem::Kind::Triangles ? TextureOf(item.sprite) : nullptr;
        GLuint id = TextureId(t);
        // Quads gather while the texture stays the same and are drawn when it changes: textures 5,
        // 5, 7 take two calls. `any` is needed because 0 is also a possible texture id.
        if (any && id != current) FlushQuads(current, screen);
        current = id;
        any = true;
        if (item.kind == UiItem::Kind::Triangles) {
            for (const UiVertex& v : item.vertices)
                quadVertices.push_back({Vec3(v.position, 0), SpriteUv(item.sprite, t, v.uv), item.color});
        } else {
            glyphs.clear();
            font->Layout(item.text, item.fontSize, item.rect, item.alignment, glyphs);
            // Places a laid-out point along the item's own axes: with origin (100, 50), axes (2,
            // 0) and (0, 2), the point (3, 4) lands on (106, 58).
            auto at = [&](Vec2 p) { return Vec3(item.origin + item.xAxis * p.x + item.yAxis * p.y, 0); };
            PushGlyphs(at, item.color);
        }
    }
    // The last run must go out before the panel's quads are pushed, as those are drawn with the
    // font texture.
    if (any) FlushQuads(current, screen);

    if (!list.overlayLines.empty()) {
        const float size = OverlayTextSize(list.width, list.height), pad = size / 3;
        float lineHeight = font->LineHeight(size), widest = 0;
        for (const std::string& l : list.overlayLines) widest = std::max(widest, font->LineWidth(l, size));
        float h = lineHeight * static_cast<float>(list.overlayLines.size()) + 2 * pad;
        float top = static_cast<float>(list.height);
        Vec2 w = font->WhiteUv();
        // All four corners take one atlas point, so the panel shares the font texture and goes out
        // in one call with the text, which is pushed after it to lie on top.
        PushQuad({0, top - h, 0}, {widest + 2 * pad, top - h, 0}, {widest + 2 * pad, top, 0}, {0, top, 0}, w,
                 w, w, w, {0, 0, 0, 0.6f});
        for (std::size_t i = 0; i < list.overlayLines.size(); ++i) {
            glyphs.clear();
            // With y pointing up, later lines are placed by subtracting from the top.
            float lineTop = top - pad - lineHeight * static_cast<float>(i);
            font->Layout(list.overlayLines[i], size, {pad, lineTop - lineHeight, 0, lineHeight},
                         TextAnchor::UpperLeft, glyphs);
            PushGlyphs(OnScreen, Color{1, 1, 1, 1});
        }
        FlushQuads(fontTexture, screen);
    }

    if (!list.banner.empty()) {
        const float width = static_cast<float>(list.width), height = static_cast<float>(list.height);
        const float size = 3 * OverlayTextSize(list.width, list.height);
        Vec2 w = font->WhiteUv();
        PushQuad({0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}, w, w, w, w, {0, 0, 0, 0.45f});
        glyphs.clear();
        // The text's box is as wide as the screen and centred in height: for height 720 and size
        // 60 it runs from 330 to 390.
        font->Layout(list.banner, size, {0, (height - size) / 2, width, size}, TextAnchor::MiddleCenter,
                     glyphs);
        PushGlyphs(OnScreen, Color{1, 1, 1, 1});
        FlushQuads(fontTexture, screen);
    }
}

}  // namespace kiln
