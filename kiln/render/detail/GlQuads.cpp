// The quad stream: textured triangles and lines pushed and drawn in one call per texture
// (sprites and texts in the world, debug lines, the sky).

#include "kiln/render/detail/GlBackendImpl.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace kiln {

// Draws all of `quadVertices` with one texture, matrix and primitive mode, then empties it. The
// sky, the world quads and the lines all fill that one vector, so each flushes before it ends;
// leftovers would be drawn with the next user's texture and matrix.
void GlBackend::Impl::FlushQuads(GLuint texture, const Mat4& transform, GLenum mode) {
    if (quadVertices.empty()) return;
    glUseProgram(quadProgram);
    glUniformMatrix4fv(uTransform, 1, GL_FALSE, glm::value_ptr(transform));
    glActiveTexture(GL_TEXTURE0);
    // Bound at draw time, because `TextureOf` binds a texture of its own whenever it creates one.
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(gl::QuadVertex)),
                 quadVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(quadVertices.size()));
    ++drawCalls;
    quadVertices.clear();
}

void GlBackend::Impl::PushQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud,
                               Color color) {
    // Splits the quad along a–c into the triangles a, b, c and a, c, d, so the corners must be
    // passed in order around its edge.
    quadVertices.insert(
        quadVertices.end(),
        {{a, ua, color}, {b, ub, color}, {c, uc, color}, {a, ua, color}, {c, uc, color}, {d, ud, color}});
}

void GlBackend::Impl::DrawSky(const CameraPass& pass) {
    // The corners are already in clip space, hence the identity matrix below. With depth writes
    // off, the sky can't hide what is drawn after it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Blending is still off on return; only the depth state is put back.
    glDisable(GL_BLEND);
    Vec2 w = font->WhiteUv();
    Color bottom = pass.background, top = pass.sky;
    // The alpha of `pass.sky` only tells whether there is a gradient, so the colour itself is made
    // opaque.
    top.a = 1;
    quadVertices.insert(quadVertices.end(), {{{-1, -1, 0}, w, bottom},
                                             {{1, -1, 0}, w, bottom},
                                             {{1, 1, 0}, w, top},
                                             {{-1, -1, 0}, w, bottom},
                                             {{1, 1, 0}, w, top},
                                             {{-1, 1, 0}, w, top}});
    FlushQuads(fontTexture, Mat4(1.0f));
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void GlBackend::Impl::DrawWorldQuads(const CameraPass& pass) {
    Mat4 vp = pass.projection * pass.view;
    GLuint current = 0;
    bool any = false;
    for (const WorldQuadItem& q : pass.quads) {
        const gl::Texture* t = q.kind == WorldQuadItem::Kind::Sprite ? TextureOf(q.sprite) : nullptr;
        GLuint id = TextureId(t);
        // Flushes only when the texture changes, which keeps the drawing order: textures A, A, B,
        // A make three calls, not two.
        if (any && id != current) FlushQuads(current, vp);
        current = id;
        any = true;
        auto world = [&](Vec2 p) { return Vec3(q.world * Vec4(p.x, p.y, 0, 1)); };
        if (q.kind == WorldQuadItem::Kind::Sprite) {
            Vec2 px = t ? q.sprite->PixelSize({t->width, t->height}) : q.sprite->PixelSize();
            // An image of 200 by 100 pixels at 100 pixels per unit is 2 by 1 units; with the pivot
            // at (0.5, 0.5) it spans (-1, -0.5) to (1, 0.5). The lower bound keeps a zero
            // `pixelsPerUnit` from dividing by zero.
            Vec2 size = px / std::max(q.sprite->pixelsPerUnit, 1e-6f);
            Vec2 lo = -q.sprite->pivot * size, hi = lo + size;
            // Flipping swaps only the texture coordinates, so the quad keeps its place around the
            // pivot.
            float u0 = q.flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = q.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
            PushQuad(world(lo), world({hi.x, lo.y}), world(hi), world({lo.x, hi.y}),
                     SpriteUv(q.sprite, t, {u0, v0}), SpriteUv(q.sprite, t, {u1, v0}),
                     SpriteUv(q.sprite, t, {u1, v1}), SpriteUv(q.sprite, t, {u0, v1}), q.color);
        } else {
            glyphs.clear();
            font->Layout(q.text, q.fontSize, Rect{}, q.anchor, glyphs);
            PushGlyphs(world, q.color);
        }
    }
    if (any) FlushQuads(current, vp);
}

void GlBackend::Impl::DrawLines(const CameraPass& pass) {
    Mat4 vp = pass.projection * pass.view;
    Vec2 white = font->WhiteUv();
    // Depth-tested lines go first, then the untested ones over everything, in at most two calls.
    for (bool depth : {true, false}) {
        for (const DebugLine& l : pass.lines)
            if (l.depthTest == depth)
                quadVertices.insert(quadVertices.end(), {{l.from, white, l.color}, {l.to, white, l.color}});
        if (quadVertices.empty()) continue;
        if (depth)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        FlushQuads(fontTexture, vp, GL_LINES);
    }
    glEnable(GL_DEPTH_TEST);
}

}  // namespace kiln
