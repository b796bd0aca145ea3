#pragma once
/// `FrameDrawList`: everything one frame draws, built from the scene and the canvases by the
/// render system (back-end free, so headless tests can look at it) and handed to a
/// `RenderBackend`. It holds raw pointers into the scene (sprites) valid for the render step only.
///
/// Per camera, in drawing order: opaque mesh batches, transparent mesh batches (farthest
/// first), particle batches, world sprites and texts (by sorting layer, order, then farthest first), debug lines,
/// outlines. Then the UI over all cameras, in canvas order.

#include "kiln/core/Math.h"
#include "kiln/render/DebugLines.h"
#include "kiln/render/MeshKind.h"
#include "kiln/render/Rect.h"
#include "kiln/render/Camera.h"
#include "kiln/render/Material.h"
#include "kiln/render/ParticleRenderer.h"
#include "kiln/render/TextAnchor.h"

#include <string>
#include <vector>

namespace kiln {

class Sprite;

/// Which mesh to draw: kinds whose look depends on the size (bricks, capsules) are built for
/// `size`; the others are unit meshes scaled by the instance matrix and have a zero size here.
struct MeshKey {
    MeshKind kind = MeshKind::Box;
    Vec3 size{0, 0, 0};
    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

struct MeshInstance {
    Mat4 model{1.0f};  ///< mesh space to world
    Color color{1, 1, 1, 1};
    SurfaceMark mark = SurfaceMark::None;
    float markRadius = 0.3f;  ///< mesh units
};

/// Instances drawn in one instanced draw: one mesh, one material look.
struct MeshBatch {
    MeshKey mesh;
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    int sortingLayer = 0, sortingOrder = 0;  ///< transparent batches only
    std::vector<MeshInstance> instances;
};

/// The particles of every particle renderer that draws with one material: one instanced draw
/// of camera-facing quads, the particles farthest first.
struct ParticleBatch {
    const Material* material = nullptr;  ///< none: plain white
    int sortingLayer = 0, sortingOrder = 0;
    std::vector<ParticleInstance> particles;  ///< colours already tinted by the material
};

/// A sprite or a text drawn in the world, in its object's local x–y plane.
struct WorldQuadItem {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    Mat4 world{1.0f};  ///< the renderer's object to world
    Color color{1, 1, 1, 1};
    const Sprite* sprite = nullptr;  ///< Sprite items
    bool flipX = false, flipY = false;
    std::string text;  ///< Text items
    float fontSize = 0.5f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
};

/// A rim drawn around a set of mesh instances.
struct OutlineDraw {
    Color color{1, 1, 1, 1};
    float width = 4;  ///< pixels
    std::vector<MeshBatch> batches;
};

/// A shadow patch on the ground: a rounded rectangle centred at `center`, its x side along
/// `axisX` (unit, horizontal), `halfSize` out from the centre plus `softness` of fading rim.
struct ShadowBlob {
    Vec3 center{0, 0, 0};
    Vec2 axisX{1, 0};  ///< the patch's x direction on the ground (world x, z)
    Vec2 halfSize{0.5f, 0.5f};
    float softness = 0.25f;
    float opacity = 0.35f;
};

/// One directional light and the ambient light.
struct Lighting {
    Vec3 direction{0.3f, -0.8f, 0.5f};  ///< the way the light travels (unit)
    Color color{1, 1, 1, 1};
    float intensity = 1;
    Color ambient{0.45f, 0.45f, 0.5f, 1};
};

struct CameraPass {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0, 0, 0};
    Rect pixelRect;
    CameraClear clear = CameraClear::Color;
    Color background{0, 0, 0, 1};
    /// The colour at the top of the picture: a clear fades from `background` at the bottom to
    /// it. Alpha 0: a plain clear.
    Color sky{0, 0, 0, 0};
    Lighting lighting;
    bool marksVisible = false;  ///< surface marks are drawn (`RenderSystem::SetMarksVisible`)
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;
    /// Drawn over the opaque meshes in two calls, lowest (darkest) first.
    std::vector<ShadowBlob> shadows;
    std::vector<ParticleBatch> particles;
    std::vector<WorldQuadItem> quads;
    std::vector<DebugLine> lines;
    std::vector<OutlineDraw> outlines;
};

/// A point of UI geometry in screen pixels; `uv` is 0..1 across the sprite's rectangle.
struct UiVertex {
    Vec2 position{0, 0};
    Vec2 uv{0, 0};
};

/// One UI element in screen pixels: triangles (images, discs) or a text.
struct UiItem {
    enum class Kind { Triangles, Text };
    Kind kind = Kind::Triangles;
    Color color{1, 1, 1, 1};
    const Sprite* sprite = nullptr;  ///< Triangles: none is plain colour
    std::vector<UiVertex> vertices;  ///< Triangles: three per triangle
    // Text: a local rectangle and how local units map to the screen.
    std::string text;
    Vec2 origin{0, 0};  ///< screen point of the local origin
    Vec2 xAxis{1, 0};   ///< screen pixels per local unit along x
    Vec2 yAxis{0, 1};   ///< screen pixels per local unit along y
    Rect rect;          ///< local units
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

struct FrameDrawList {
    int width = 0, height = 0;  ///< pixels
    std::vector<CameraPass> cameras;
    std::vector<UiItem> ui;
    /// Text lines drawn last, top-left, over everything (the F3 statistics).
    std::vector<std::string> overlayLines;
};

/// The draw calls a back-end issues for `list`: one per mesh batch (two per outlined batch),
/// one for a sky gradient, two for all shadows (middles, rims), one per particle batch,
/// one per run of world quads or UI items that share a texture (the font atlas serves texts
/// and plain colour), one per group of debug lines with the same depth test, one for the
/// overlay. The OpenGL back-end issues exactly these; the null back-end reports this count.
int CountDrawCalls(const FrameDrawList& list);

/// Whether two UI items or world quads draw with the same texture (and so in one call).
bool SameTexture(const Sprite* a, const Sprite* b);

}  // namespace kiln
