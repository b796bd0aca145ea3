#include "kiln/render/GlBackend.h"

#include "kiln/core/Log.h"
#include "kiln/render/FontAtlas.h"
#include "kiln/render/MeshBuilder.h"
#include "kiln/render/MipChain.h"
#include "kiln/render/Sprite.h"
#include "kiln/render/detail/GlProgram.h"
#include "kiln/render/detail/GlShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kiln {
namespace {

/// Uploads an image with its whole mipmap chain into the bound texture, filtered and clamped.
void UploadMipmapped(const ImagePixels& image) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    GLint level = 0;
    for (const ImagePixels& smaller : MipLevelsBelow(image))
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, smaller.width, smaller.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, smaller.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

constexpr int ParticleFloats = 8;  // centre, size, colour

struct GpuMesh {
    MeshKey key;
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

struct Texture {
    GLuint id = 0;  ///< 0: the image could not be read; drawn plain
    int width = 0, height = 0;
};

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct ShadowVertex {
    Vec3 position;
    Vec2 local;  ///< world units from the patch's centre, along its own axes
    Vec4 shape;  ///< half size x, half size z, softness, opacity
};

constexpr int InstanceFloats = 22;  // model matrix, colour, mark and its radius

/// A point of the screen's plane, for what is laid out in screen pixels.
Vec3 OnScreen(Vec2 p) {
    return Vec3(p, 0);
}

}  // namespace

struct GlBackend::Impl {
    GlBackendOptions options;
    GLuint meshProgram = 0, quadProgram = 0, shadowProgram = 0, particleProgram = 0;
    GLint uShadowViewProjection = -1, uShadowCore = -1;
    GLuint shadowVao = 0, shadowBuffer = 0;
    std::vector<ShadowVertex> shadowVertices;
    GLint uParticleViewProjection = -1, uParticleRight = -1, uParticleUp = -1;
    GLuint particleVao = 0, particleCorners = 0;
    GLint uViewProjection = -1, uOutline = -1, uViewport = -1, uLightDirection = -1, uLightColor = -1,
          uAmbient = -1, uCameraPosition = -1, uUnlit = -1, uChecker = -1, uMarks = -1, uTransform = -1,
          uTexture = -1;
    GLuint instanceBuffer = 0, quadVao = 0, quadBuffer = 0, fontTexture = 0;
    std::vector<GpuMesh> meshes;
    std::unordered_map<std::string, Texture> textures;
    /// Textures of pictures drawn in code, by the picture (held, so its address stays its own).
    struct DrawnTexture {
        Texture texture;
        std::shared_ptr<const ImagePixels> picture;
    };
    std::unordered_map<const ImagePixels*, DrawnTexture> drawnTextures;
    std::unique_ptr<FontAtlas> font;
    int drawCalls = 0;
    std::vector<float> instanceData;
    std::vector<QuadVertex> quadVertices;
    std::vector<GlyphQuad> glyphs;
    Vec2 viewport{1, 1};

    ~Impl() {
        for (GpuMesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        for (auto& [name, t] : textures)
            if (t.id) glDeleteTextures(1, &t.id);
        for (auto& [picture, drawn] : drawnTextures) glDeleteTextures(1, &drawn.texture.id);
        glDeleteTextures(1, &fontTexture);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &quadBuffer);
        glDeleteVertexArrays(1, &quadVao);
        glDeleteBuffers(1, &shadowBuffer);
        glDeleteVertexArrays(1, &shadowVao);
        glDeleteProgram(shadowProgram);
        glDeleteBuffers(1, &particleCorners);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteProgram(particleProgram);
        glDeleteProgram(meshProgram);
        glDeleteProgram(quadProgram);
    }

    GpuMesh& Mesh(const MeshKey& key) {
        for (GpuMesh& m : meshes)
            if (m.key == key) return m;
        MeshData data = BuildMesh(key);
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (std::size_t i = 0; i < data.positions.size(); ++i) {
            Vec3 p = data.positions[i], n = data.normals[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        GpuMesh m;
        m.key = key;
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &m.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Every mesh reads its instances from the one shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (int c = 0; c < 6; ++c) {
            glEnableVertexAttribArray(2 + c);
            glVertexAttribPointer(2 + c, c < 5 ? 4 : 2, GL_FLOAT, GL_FALSE, InstanceFloats * sizeof(float),
                                  reinterpret_cast<void*>(c * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + c, 1);
        }
        glBindVertexArray(0);
        meshes.push_back(m);
        return meshes.back();
    }

    /// The texture of a sprite, or nullptr for the font atlas (plain sprites and text).
    const Texture* TextureOf(const Sprite* sprite) {
        if (sprite && sprite->pixels) {
            auto drawn = drawnTextures.find(sprite->pixels.get());
            if (drawn == drawnTextures.end()) {
                Texture t;
                t.width = sprite->pixels->width;
                t.height = sprite->pixels->height;
                glGenTextures(1, &t.id);
                glBindTexture(GL_TEXTURE_2D, t.id);
                UploadMipmapped(*sprite->pixels);
                // Kept with the texture, so the address is never that of another picture.
                drawn = drawnTextures.emplace(sprite->pixels.get(), DrawnTexture{t, sprite->pixels}).first;
            }
            return &drawn->second.texture;
        }
        if (!sprite || sprite->image.empty()) return nullptr;
        auto it = textures.find(sprite->image);
        if (it == textures.end()) {
            Texture t;
            std::string error;
            std::filesystem::path path = options.contentFolder / sprite->image;
            if (auto image = ReadImageFile(path, error)) {
                t.width = image->width;
                t.height = image->height;
                glGenTextures(1, &t.id);
                glBindTexture(GL_TEXTURE_2D, t.id);
                UploadMipmapped(*image);
            } else {
                Log::Error("Sprite '{}': {}; it is drawn plain", sprite->Name(), error);
            }
            it = textures.emplace(sprite->image, t).first;
        }
        return it->second.id ? &it->second : nullptr;
    }
    GLuint TextureId(const Texture* t) const { return t ? t->id : fontTexture; }

    /// Atlas coordinates of a point given as 0..1 across a sprite's rectangle.
    Vec2 SpriteUv(const Sprite* sprite, const Texture* t, Vec2 uv) const {
        if (!t) return font->WhiteUv();
        Rect r = sprite->rect;
        if (r.width <= 0 || r.height <= 0)
            r = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
        return {(r.x + uv.x * r.width) / static_cast<float>(t->width),
                (r.y + uv.y * r.height) / static_cast<float>(t->height)};
    }

    void FlushQuads(GLuint texture, const Mat4& transform, GLenum mode = GL_TRIANGLES) {
        if (quadVertices.empty()) return;
        glUseProgram(quadProgram);
        glUniformMatrix4fv(uTransform, 1, GL_FALSE, glm::value_ptr(transform));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(QuadVertex)),
                     quadVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(mode, 0, static_cast<GLsizei>(quadVertices.size()));
        ++drawCalls;
        quadVertices.clear();
    }

    void PushQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, Color color) {
        quadVertices.insert(
            quadVertices.end(),
            {{a, ua, color}, {b, ub, color}, {c, uc, color}, {a, ua, color}, {c, uc, color}, {d, ud, color}});
    }

    /// The glyphs laid out last (`glyphs`), each a quad whose corners `at` places.
    template <class At>
    void PushGlyphs(At at, Color color) {
        for (const GlyphQuad& g : glyphs)
            PushQuad(at(g.lo), at({g.hi.x, g.lo.y}), at(g.hi), at({g.lo.x, g.hi.y}), g.uvLo,
                     {g.uvHi.x, g.uvLo.y}, g.uvHi, {g.uvLo.x, g.uvHi.y}, color);
    }

    void DrawBatch(const MeshBatch& b, const CameraPass& pass, float outline) {
        if (b.instances.empty()) return;
        GpuMesh& mesh = Mesh(b.mesh);
        instanceData.resize(b.instances.size() * InstanceFloats);
        float* out = instanceData.data();
        for (const MeshInstance& inst : b.instances) {
            std::copy_n(glm::value_ptr(inst.model), 16, out);
            out[16] = inst.color.r;
            out[17] = inst.color.g;
            out[18] = inst.color.b;
            out[19] = inst.color.a;
            out[20] = static_cast<float>(inst.mark);
            out[21] = inst.markRadius;
            out += InstanceFloats;
        }
        glUseProgram(meshProgram);
        Mat4 vp = pass.projection * pass.view;
        glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform1f(uOutline, outline);
        glUniform2f(uViewport, viewport.x, viewport.y);
        Vec3 light = Vec3(pass.lighting.color.r, pass.lighting.color.g, pass.lighting.color.b) *
                     pass.lighting.intensity;
        glUniform3f(uLightDirection, pass.lighting.direction.x, pass.lighting.direction.y,
                    pass.lighting.direction.z);
        glUniform3f(uLightColor, light.x, light.y, light.z);
        glUniform3f(uAmbient, pass.lighting.ambient.r, pass.lighting.ambient.g, pass.lighting.ambient.b);
        glUniform3f(uCameraPosition, pass.position.x, pass.position.y, pass.position.z);
        glUniform1i(uMarks, pass.marksVisible && outline <= 0 ? 1 : 0);
        glUniform1i(uUnlit, b.unlit || outline > 0 ? 1 : 0);
        glUniform1i(uChecker, b.mesh.kind == MeshKind::Ground && outline <= 0 ? 1 : 0);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                     instanceData.data(), GL_STREAM_DRAW);
        glBindVertexArray(mesh.vao);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++drawCalls;
    }

    /// A vertical fade from the background at the bottom to the sky colour at the top.
    void DrawSky(const CameraPass& pass) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        Vec2 w = font->WhiteUv();
        Color bottom = pass.background, top = pass.sky;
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

    /// All shadow patches in two calls: first their dark middles, each pixel darkened once, by
    /// the first (lowest, darkest) patch that covers it (the stencil marks it); then their faint
    /// rims wherever no middle lies, so a rim never lightens the middle of a neighbour.
    void DrawShadows(const CameraPass& pass) {
        if (pass.shadows.empty()) return;
        shadowVertices.clear();
        shadowVertices.reserve(pass.shadows.size() * 6);
        for (const ShadowBlob& s : pass.shadows) {
            Vec2 ex = s.halfSize + Vec2(s.softness);
            Vec3 ax{s.axisX.x, 0, s.axisX.y}, az{-s.axisX.y, 0, s.axisX.x};
            Vec4 shape{s.halfSize.x, s.halfSize.y, s.softness, s.opacity};
            auto corner = [&](float sx, float sz) {
                return ShadowVertex{
                    s.center + ax * (sx * ex.x) + az * (sz * ex.y), {sx * ex.x, sz * ex.y}, shape};
            };
            ShadowVertex a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
            shadowVertices.insert(shadowVertices.end(), {a, b, c, a, c, d});
        }
        glUseProgram(shadowProgram);
        Mat4 vp = pass.projection * pass.view;
        glUniformMatrix4fv(uShadowViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        glBindVertexArray(shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVertices.size() * sizeof(ShadowVertex)),
                     shadowVertices.data(), GL_STREAM_DRAW);
        glEnable(GL_STENCIL_TEST);
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_EQUAL, 0, 0xff);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -2);
        for (int core : {1, 0}) {
            glStencilOp(GL_KEEP, GL_KEEP, core ? GL_INCR : GL_KEEP);
            glUniform1i(uShadowCore, core);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadowVertices.size()));
            ++drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_CULL_FACE);
    }

    void DrawParticles(const CameraPass& pass) {
        if (pass.particles.empty()) return;
        Mat4 vp = pass.projection * pass.view;
        // The camera's right and up axes in the world: the first two rows of the view rotation.
        Vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
        Vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
        glUseProgram(particleProgram);
        glUniformMatrix4fv(uParticleViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3f(uParticleRight, right.x, right.y, right.z);
        glUniform3f(uParticleUp, up.x, up.y, up.z);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (const ParticleBatch& b : pass.particles) {
            if (b.particles.empty()) continue;
            instanceData.resize(b.particles.size() * ParticleFloats);
            float* out = instanceData.data();
            for (const ParticleInstance& p : b.particles) {
                out[0] = p.position.x;
                out[1] = p.position.y;
                out[2] = p.position.z;
                out[3] = p.size;
                out[4] = p.color.r;
                out[5] = p.color.g;
                out[6] = p.color.b;
                out[7] = p.color.a;
                out += ParticleFloats;
            }
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                         instanceData.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.particles.size()));
            ++drawCalls;
        }
        glBindVertexArray(0);
    }

    void DrawWorldQuads(const CameraPass& pass) {
        Mat4 vp = pass.projection * pass.view;
        GLuint current = 0;
        bool any = false;
        for (const WorldQuadItem& q : pass.quads) {
            const Texture* t = q.kind == WorldQuadItem::Kind::Sprite ? TextureOf(q.sprite) : nullptr;
            GLuint id = TextureId(t);
            if (any && id != current) FlushQuads(current, vp);
            current = id;
            any = true;
            auto world = [&](Vec2 p) { return Vec3(q.world * Vec4(p.x, p.y, 0, 1)); };
            if (q.kind == WorldQuadItem::Kind::Sprite) {
                Vec2 px = t ? q.sprite->PixelSize({t->width, t->height}) : q.sprite->PixelSize();
                Vec2 size = px / std::max(q.sprite->pixelsPerUnit, 1e-6f);
                Vec2 lo = -q.sprite->pivot * size, hi = lo + size;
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

    void DrawLines(const CameraPass& pass) {
        Mat4 vp = pass.projection * pass.view;
        Vec2 white = font->WhiteUv();
        for (bool depth : {true, false}) {
            for (const DebugLine& l : pass.lines)
                if (l.depthTest == depth)
                    quadVertices.insert(quadVertices.end(),
                                        {{l.from, white, l.color}, {l.to, white, l.color}});
            if (quadVertices.empty()) continue;
            if (depth)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            FlushQuads(fontTexture, vp, GL_LINES);
        }
        glEnable(GL_DEPTH_TEST);
    }

    void DrawOutlines(const CameraPass& pass) {
        for (const OutlineDraw& o : pass.outlines) {
            glEnable(GL_STENCIL_TEST);
            glClear(GL_STENCIL_BUFFER_BIT);
            // Mark where the outlined meshes show...
            glStencilFunc(GL_ALWAYS, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            for (const MeshBatch& b : o.batches) DrawBatch(b, pass, 0);
            // ...then draw the grown meshes everywhere else: the rim.
            glStencilFunc(GL_NOTEQUAL, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            for (const MeshBatch& b : o.batches) DrawBatch(b, pass, std::max(o.width, 0.5f));
            glEnable(GL_CULL_FACE);
            glDisable(GL_STENCIL_TEST);
        }
    }

    void DrawCamera(const CameraPass& pass) {
        GLint x = static_cast<GLint>(std::lround(pass.pixelRect.x)),
              y = static_cast<GLint>(std::lround(pass.pixelRect.y));
        GLsizei w = static_cast<GLsizei>(std::lround(pass.pixelRect.width)),
                h = static_cast<GLsizei>(std::lround(pass.pixelRect.height));
        if (w <= 0 || h <= 0) return;
        viewport = {static_cast<float>(w), static_cast<float>(h)};
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        if (pass.clear == CameraClear::Color) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (pass.sky.a > 0) DrawSky(pass);
        } else if (pass.clear == CameraClear::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glDisable(GL_BLEND);
        for (const MeshBatch& b : pass.opaque) DrawBatch(b, pass, 0);
        DrawShadows(pass);

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const MeshBatch& b : pass.transparent) DrawBatch(b, pass, 0);
        glDisable(GL_CULL_FACE);
        DrawParticles(pass);
        DrawWorldQuads(pass);
        DrawLines(pass);
        glEnable(GL_CULL_FACE);
        DrawOutlines(pass);
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
    }

    void DrawUi(const FrameDrawList& list) {
        glViewport(0, 0, list.width, list.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Mat4 screen = glm::ortho(0.0f, static_cast<float>(list.width), 0.0f, static_cast<float>(list.height),
                                 -1.0f, 1.0f);
        GLuint current = 0;
        bool any = false;
        for (const UiItem& item : list.ui) {
            const Texture* t = item.kind == UiItem::Kind::Triangles ? TextureOf(item.sprite) : nullptr;
            GLuint id = TextureId(t);
            if (any && id != current) FlushQuads(current, screen);
            current = id;
            any = true;
            if (item.kind == UiItem::Kind::Triangles) {
                for (const UiVertex& v : item.vertices)
                    quadVertices.push_back({Vec3(v.position, 0), SpriteUv(item.sprite, t, v.uv), item.color});
            } else {
                glyphs.clear();
                font->Layout(item.text, item.fontSize, item.rect, item.alignment, glyphs);
                auto at = [&](Vec2 p) { return Vec3(item.origin + item.xAxis * p.x + item.yAxis * p.y, 0); };
                PushGlyphs(at, item.color);
            }
        }
        if (any) FlushQuads(current, screen);

        if (!list.overlayLines.empty()) {
            const float size = OverlayTextSize(list.width, list.height), pad = size / 3;
            float lineHeight = font->LineHeight(size), widest = 0;
            for (const std::string& l : list.overlayLines)
                widest = std::max(widest, font->LineWidth(l, size));
            float h = lineHeight * static_cast<float>(list.overlayLines.size()) + 2 * pad;
            float top = static_cast<float>(list.height);
            Vec2 w = font->WhiteUv();
            PushQuad({0, top - h, 0}, {widest + 2 * pad, top - h, 0}, {widest + 2 * pad, top, 0}, {0, top, 0},
                     w, w, w, w, {0, 0, 0, 0.6f});
            for (std::size_t i = 0; i < list.overlayLines.size(); ++i) {
                glyphs.clear();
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
            PushQuad({0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}, w, w, w, w,
                     {0, 0, 0, 0.45f});
            glyphs.clear();
            font->Layout(list.banner, size, {0, (height - size) / 2, width, size}, TextAnchor::MiddleCenter,
                         glyphs);
            PushGlyphs(OnScreen, Color{1, 1, 1, 1});
            FlushQuads(fontTexture, screen);
        }
    }
};

GlBackend::GlBackend() : impl(std::make_unique<Impl>()) {}

GlBackend::~GlBackend() = default;

std::unique_ptr<GlBackend> GlBackend::Create(const GlBackendOptions& options, std::string& error) {
#ifndef __EMSCRIPTEN__  // WebGL 2 is asked for by the browser window
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context gives " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
#endif
    std::filesystem::path fontFile =
        options.fontFile.empty() ? FontAtlas::FindDefaultFont() : options.fontFile;
    if (fontFile.empty()) {
        error =
            "no font: DejaVuSans.ttf is not in /usr/share/fonts/truetype/dejavu/ (package fonts-dejavu-core) "
            "and "
            "BRICKWORKS_FONT is not set";
        return nullptr;
    }
    std::unique_ptr<GlBackend> backend(new GlBackend());
    Impl& g = *backend->impl;
    g.options = options;
    g.font = FontAtlas::Load(fontFile, error);
    if (!g.font) return nullptr;
    g.meshProgram = LinkProgram(MeshVertexShader, MeshFragmentShader, error);
    if (!g.meshProgram) return nullptr;
    g.quadProgram = LinkProgram(QuadVertexShader, QuadFragmentShader, error);
    if (!g.quadProgram) return nullptr;
    g.particleProgram = LinkProgram(ParticleVertexShader, ParticleFragmentShader, error);
    if (!g.particleProgram) return nullptr;
    g.uParticleViewProjection = glGetUniformLocation(g.particleProgram, "uViewProjection");
    g.uParticleRight = glGetUniformLocation(g.particleProgram, "uRight");
    g.uParticleUp = glGetUniformLocation(g.particleProgram, "uUp");
    g.uViewProjection = glGetUniformLocation(g.meshProgram, "uViewProjection");
    g.uOutline = glGetUniformLocation(g.meshProgram, "uOutline");
    g.uViewport = glGetUniformLocation(g.meshProgram, "uViewport");
    g.uLightDirection = glGetUniformLocation(g.meshProgram, "uLightDirection");
    g.uLightColor = glGetUniformLocation(g.meshProgram, "uLightColor");
    g.uAmbient = glGetUniformLocation(g.meshProgram, "uAmbient");
    g.uUnlit = glGetUniformLocation(g.meshProgram, "uUnlit");
    g.uChecker = glGetUniformLocation(g.meshProgram, "uChecker");
    g.uCameraPosition = glGetUniformLocation(g.meshProgram, "uCameraPosition");
    g.uMarks = glGetUniformLocation(g.meshProgram, "uMarks");
    g.shadowProgram = LinkProgram(ShadowVertexShader, ShadowFragmentShader, error);
    if (!g.shadowProgram) return nullptr;
    g.uShadowViewProjection = glGetUniformLocation(g.shadowProgram, "uViewProjection");
    g.uShadowCore = glGetUniformLocation(g.shadowProgram, "uCore");
    g.uTransform = glGetUniformLocation(g.quadProgram, "uTransform");
    g.uTexture = glGetUniformLocation(g.quadProgram, "uTexture");
    glUseProgram(g.quadProgram);
    glUniform1i(g.uTexture, 0);

    glGenBuffers(1, &g.instanceBuffer);
    glGenVertexArrays(1, &g.quadVao);
    glBindVertexArray(g.quadVao);
    glGenBuffers(1, &g.quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glGenVertexArrays(1, &g.shadowVao);
    glBindVertexArray(g.shadowVao);
    glGenBuffers(1, &g.shadowBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.shadowBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                          reinterpret_cast<void*>(offsetof(ShadowVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                          reinterpret_cast<void*>(offsetof(ShadowVertex, local)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex),
                          reinterpret_cast<void*>(offsetof(ShadowVertex, shape)));
    glBindVertexArray(0);

    // Particles: six corners of a unit quad per instance, the instance data from the shared buffer.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &g.particleVao);
    glBindVertexArray(g.particleVao);
    glGenBuffers(1, &g.particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ParticleFloats * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ParticleFloats * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    glGenTextures(1, &g.fontTexture);
    glBindTexture(GL_TEXTURE_2D, g.fontTexture);
    UploadMipmapped({g.font->Width(), g.font->Height(), g.font->Pixels()});
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return backend;
}

void GlBackend::DrawFrame(const FrameDrawList& list) {
    Impl& g = *impl;
    g.drawCalls = 0;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, list.width, list.height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (const CameraPass& pass : list.cameras) g.DrawCamera(pass);
    g.DrawUi(list);
}

int GlBackend::LastDrawCalls() const {
    return impl->drawCalls;
}

ImagePixels GlBackend::ReadPixels(int width, int height) const {
    ImagePixels img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
}

std::string GlBackend::Description() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + " (" + str(GL_VERSION) + ")";
}

}  // namespace kiln
