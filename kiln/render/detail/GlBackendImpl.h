#pragma once
/// What `GlBackend` keeps between frames (its programs, buffers and caches) and the steps it
/// draws a frame in. Each step lives in a file of its own: GlMeshes.cpp (meshes built and drawn
/// instanced), GlTextures.cpp (sprite images and drawn pictures), GlQuads.cpp (the quad stream:
/// sprites, texts and lines in the world, the sky), GlShadows.cpp, GlParticles.cpp,
/// GlOutlines.cpp, GlCameraPass.cpp (one camera's pass in drawing order) and GlOverlay.cpp (the
/// UI, the statistics and the banner over everything). GlBackend.cpp makes the programs and
/// buffers and draws the frame.

#include "kiln/core/Math.h"
#include "kiln/render/DrawList.h"
#include "kiln/render/FontAtlas.h"
#include "kiln/render/GlBackend.h"
#include "kiln/render/ImageFile.h"
#include "kiln/render/Sprite.h"
#include "kiln/render/detail/Gl.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kiln::gl {

constexpr int InstanceFloats = 22;  // model matrix, colour, mark and its radius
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

/// Uploads an image with its whole mipmap chain into the bound texture, filtered and clamped.
void UploadMipmapped(const ImagePixels& image);

}  // namespace kiln::gl

namespace kiln {

struct GlBackend::Impl {
    GlBackendOptions options;
    int drawCalls = 0;
    Vec2 viewport{1, 1};  ///< the pass's viewport in pixels, for the outlines' width

    // ---- meshes (GlMeshes.cpp)
    GLuint meshProgram = 0;
    GLint uViewProjection = -1, uOutline = -1, uViewport = -1, uLightDirection = -1, uLightColor = -1,
          uAmbient = -1, uCameraPosition = -1, uUnlit = -1, uChecker = -1, uMarks = -1;
    /// Per-instance data of meshes and particles, shared by every mesh's vertex array.
    GLuint instanceBuffer = 0;
    std::vector<float> instanceData;
    std::vector<gl::GpuMesh> meshes;
    /// The mesh for `key`, built and uploaded on first use.
    gl::GpuMesh& Mesh(const MeshKey& key);
    /// One instanced draw of a batch; `outline` > 0 draws it grown by that many pixels, flat.
    void DrawBatch(const MeshBatch& b, const CameraPass& pass, float outline);

    // ---- textures (GlTextures.cpp)
    std::unordered_map<std::string, gl::Texture> textures;
    /// Textures of pictures drawn in code, by the picture (held, so its address stays its own).
    struct DrawnTexture {
        gl::Texture texture;
        std::shared_ptr<const ImagePixels> picture;
    };
    std::unordered_map<const ImagePixels*, DrawnTexture> drawnTextures;
    std::unique_ptr<FontAtlas> font;
    GLuint fontTexture = 0;
    /// The texture of a sprite, or nullptr for the font atlas (plain sprites and text).
    const gl::Texture* TextureOf(const Sprite* sprite);
    GLuint TextureId(const gl::Texture* t) const { return t ? t->id : fontTexture; }
    /// Atlas coordinates of a point given as 0..1 across a sprite's rectangle.
    Vec2 SpriteUv(const Sprite* sprite, const gl::Texture* t, Vec2 uv) const;

    // ---- the quad stream (GlQuads.cpp)
    GLuint quadProgram = 0;
    GLint uTransform = -1, uTexture = -1;
    GLuint quadVao = 0, quadBuffer = 0;
    std::vector<gl::QuadVertex> quadVertices;
    std::vector<GlyphQuad> glyphs;
    /// Draws the quads pushed so far with `texture`, in one call.
    void FlushQuads(GLuint texture, const Mat4& transform, GLenum mode = GL_TRIANGLES);
    void PushQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, Color color);
    /// The glyphs laid out last (`glyphs`), each a quad whose corners `at` places.
    template <class At>
    void PushGlyphs(At at, Color color) {
        for (const GlyphQuad& g : glyphs)
            PushQuad(at(g.lo), at({g.hi.x, g.lo.y}), at(g.hi), at({g.lo.x, g.hi.y}), g.uvLo,
                     {g.uvHi.x, g.uvLo.y}, g.uvHi, {g.uvLo.x, g.uvHi.y}, color);
    }
    /// A vertical fade from the background at the bottom to the sky colour at the top.
    void DrawSky(const CameraPass& pass);
    void DrawWorldQuads(const CameraPass& pass);
    void DrawLines(const CameraPass& pass);

    // ---- blob shadows (GlShadows.cpp)
    GLuint shadowProgram = 0;
    GLint uShadowViewProjection = -1, uShadowCore = -1;
    GLuint shadowVao = 0, shadowBuffer = 0;
    std::vector<gl::ShadowVertex> shadowVertices;
    void DrawShadows(const CameraPass& pass);

    // ---- particles (GlParticles.cpp)
    GLuint particleProgram = 0;
    GLint uParticleViewProjection = -1, uParticleRight = -1, uParticleUp = -1;
    GLuint particleVao = 0, particleCorners = 0;
    void DrawParticles(const CameraPass& pass);

    // ---- outlines (GlOutlines.cpp), a camera's pass (GlCameraPass.cpp), the overlay (GlOverlay.cpp)
    void DrawOutlines(const CameraPass& pass);
    void DrawCamera(const CameraPass& pass);
    void DrawUi(const FrameDrawList& list);

    ~Impl();
};

}  // namespace kiln
