#include "kiln/render/RenderSystem.h"

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/BlobShadow.h"
#include "kiln/render/Camera.h"
#include "kiln/render/Light.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/Outline.h"
#include "kiln/render/ParticleRenderer.h"
#include "kiln/render/SpriteRenderer.h"
#include "kiln/render/TextRenderer.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <unordered_map>

namespace kiln {
namespace {

/// Meshes whose shape (not only their extent) depends on the size are built per size.
bool BuiltPerSize(MeshKind k) {
    return k == MeshKind::Brick || k == MeshKind::Capsule;
}

MeshKey KeyOf(const MeshRenderer& m) {
    MeshKey key{m.mesh, {0, 0, 0}};
    // Sizes closer than a thousandth of a unit share a mesh, so float noise can't split batches.
    if (BuiltPerSize(m.mesh)) key.size = glm::round(m.size * 1000.0f) / 1000.0f;
    return key;
}

Mat4 ModelOf(const MeshRenderer& m) {
    // The object's matrix times a translation to the centre (and a scale to the size), column
    // by column rather than as full matrix products: the same sums without the terms of zero.
    Mat4 model = m.GetTransform().LocalToWorld();
    const Vec3 c = m.center;
    model[3] = model[0] * c.x + model[1] * c.y + model[2] * c.z + model[3];
    if (!BuiltPerSize(m.mesh))
        for (int i = 0; i < 3; ++i) model[i] *= m.size[i];
    return model;
}

/// A mark fills most of the narrower side of a brick's top; unit meshes take a fixed share.
float MarkRadius(const MeshRenderer& m) {
    if (!BuiltPerSize(m.mesh)) return 0.3f;
    return 0.34f * std::max(std::min(m.size.x, m.size.z), 0.01f);
}

struct BatchId {
    MeshKey mesh;
    int look;  ///< `Material::BatchKey`
    int layer, order;
    friend bool operator==(const BatchId&, const BatchId&) = default;
};
struct BatchIdHash {
    std::size_t operator()(const BatchId& b) const {
        std::size_t h = static_cast<std::size_t>(b.mesh.kind) * 0x9e3779b97f4a7c15ull;
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        for (int i = 0; i < 3; ++i) mix(std::hash<float>()(b.mesh.size[i]));
        mix(static_cast<std::size_t>(b.look));
        mix(static_cast<std::size_t>(b.layer) * 131 + static_cast<std::size_t>(b.order));
        return h;
    }
};

/// Particles of one material (and sorting place) draw together.
struct ParticleBatchId {
    const Material* material;
    int layer, order;
    friend bool operator==(const ParticleBatchId&, const ParticleBatchId&) = default;
};

float ViewDepth(const Mat4& view, const Mat4& model) {
    return (view * model[3]).z;
}

/// Shadows lie this far above their ground, so thin pads on it (stack pads) don't cover them.
constexpr float ShadowLift = 0.06f;

}  // namespace

RenderSystem::RenderSystem(World& w) : world(w) {
    world.AddSystem(*this);
}

RenderSystem::~RenderSystem() {
    world.RemoveSystem(*this);
}

int RenderSystem::SortingLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sortingLayers.size(); ++i)
        if (sortingLayers[i] == name) return static_cast<int>(i);
    return 0;
}

CameraPass RenderSystem::BuildCameraPass(const Camera& camera) const {
    CameraPass pass;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.position = camera.GetTransform().Position();
    pass.pixelRect = camera.PixelRect();
    pass.clear = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.sky = camera.skyColor;
    pass.marksVisible = marksVisible;

    if (const Light* light = world.FindFirst<Light>()) {
        pass.lighting.direction = light->GetTransform().Forward();
        pass.lighting.color = light->color;
        pass.lighting.intensity = light->intensity;
        pass.lighting.ambient = light->ambientColor;
    } else {
        pass.lighting.direction = glm::normalize(pass.lighting.direction);
    }

    std::unordered_map<BatchId, std::size_t, BatchIdHash> opaqueIndex, transparentIndex;
    struct QuadSort {
        int layer, order;
        float depth;
        std::uint64_t id;
        WorldQuadItem item;
    };
    std::vector<QuadSort> quads;
    std::vector<ParticleBatchId> particleIds;  // a handful per frame: a list is enough

    // Each kind of renderer is asked for on its own: its members come in creation order, as
    // they did among all renderers, and what they add is sorted below where order matters.
    for (MeshRenderer* m : world.FindAll<MeshRenderer>()) {
        if (!camera.SeesLayer(m->Owner().Layer())) continue;
        const Material* mat = m->DrawnMaterial();
        MeshInstance inst{ModelOf(*m), mat ? mat->color : Color{1, 1, 1, 1},
                          mat ? mat->mark : SurfaceMark::None, MarkRadius(*m)};
        bool transparent = mat && mat->blend == BlendMode::Transparent;
        const int layer = transparent ? SortingLayerIndex(m->sortingLayerName) : 0;
        BatchId id{KeyOf(*m), mat ? mat->BatchKey() : 0, layer, transparent ? m->sortingOrder : 0};
        auto& index = transparent ? transparentIndex : opaqueIndex;
        auto& batches = transparent ? pass.transparent : pass.opaque;
        auto [it, made] = index.try_emplace(id, batches.size());
        if (made) {
            MeshBatch b;
            b.mesh = id.mesh;
            b.blend = transparent ? BlendMode::Transparent : BlendMode::Opaque;
            b.unlit = mat && mat->unlit;
            b.sortingLayer = id.layer;
            b.sortingOrder = id.order;
            batches.push_back(std::move(b));
        }
        batches[it->second].instances.push_back(inst);
    }
    for (ParticleRenderer* p : world.FindAll<ParticleRenderer>()) {
        if (!camera.SeesLayer(p->Owner().Layer()) || !p->HasParticles()) continue;
        const int layer = SortingLayerIndex(p->sortingLayerName);
        const Material* mat = p->DrawnMaterial();
        ParticleBatchId id{mat, layer, p->sortingOrder};
        auto found = std::find(particleIds.begin(), particleIds.end(), id);
        if (found == particleIds.end()) {
            particleIds.push_back(id);
            ParticleBatch b;
            b.material = mat;
            b.sortingLayer = layer;
            b.sortingOrder = p->sortingOrder;
            pass.particles.push_back(std::move(b));
            found = particleIds.end() - 1;
        }
        ParticleBatch& batch = pass.particles[static_cast<std::size_t>(found - particleIds.begin())];
        const std::size_t first = batch.particles.size();
        p->AppendParticles(batch.particles);
        if (mat)
            for (std::size_t i = first; i < batch.particles.size(); ++i) {
                Color& c = batch.particles[i].color;
                c = {c.r * mat->color.r, c.g * mat->color.g, c.b * mat->color.b, c.a * mat->color.a};
            }
    }
    for (SpriteRenderer* s : world.FindAll<SpriteRenderer>()) {
        const Sprite* sprite = s->sprite.Get();
        if (!camera.SeesLayer(s->Owner().Layer()) || !sprite) continue;
        WorldQuadItem q;
        q.kind = WorldQuadItem::Kind::Sprite;
        q.world = s->GetTransform().LocalToWorld();
        q.color = s->color;
        q.sprite = sprite;
        q.flipX = s->flipX;
        q.flipY = s->flipY;
        quads.push_back({SortingLayerIndex(s->sortingLayerName), s->sortingOrder,
                         ViewDepth(pass.view, q.world), s->InstanceId(), std::move(q)});
    }
    for (TextRenderer* t : world.FindAll<TextRenderer>()) {
        if (!camera.SeesLayer(t->Owner().Layer()) || t->text.empty()) continue;
        WorldQuadItem q;
        q.kind = WorldQuadItem::Kind::Text;
        q.world = t->GetTransform().LocalToWorld();
        q.color = t->color;
        q.text = t->text;
        q.fontSize = t->fontSize;
        q.anchor = t->anchor;
        quads.push_back({SortingLayerIndex(t->sortingLayerName), t->sortingOrder,
                         ViewDepth(pass.view, q.world), t->InstanceId(), std::move(q)});
    }

    // See-through things draw farthest first, within a batch and between batches.
    const Mat4& view = pass.view;
    for (MeshBatch& b : pass.transparent)
        std::stable_sort(b.instances.begin(), b.instances.end(),
                         [&](const MeshInstance& x, const MeshInstance& y) {
                             return ViewDepth(view, x.model) > ViewDepth(view, y.model);
                         });
    auto farthest = [&](const MeshBatch& b) {
        return b.instances.empty() ? 0.0f : ViewDepth(view, b.instances.front().model);
    };
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [&](const MeshBatch& x, const MeshBatch& y) {
                         if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
                         if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
                         return farthest(x) > farthest(y);
                     });
    for (ParticleBatch& b : pass.particles)
        std::stable_sort(b.particles.begin(), b.particles.end(),
                         [&](const ParticleInstance& x, const ParticleInstance& y) {
                             return (view * Vec4(x.position, 1)).z > (view * Vec4(y.position, 1)).z;
                         });
    std::stable_sort(pass.particles.begin(), pass.particles.end(),
                     [](const ParticleBatch& x, const ParticleBatch& y) {
                         if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
                         return x.sortingOrder < y.sortingOrder;
                     });
    std::stable_sort(quads.begin(), quads.end(), [](const QuadSort& x, const QuadSort& y) {
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.id < y.id;
    });
    pass.quads.reserve(quads.size());
    for (QuadSort& q : quads) pass.quads.push_back(std::move(q.item));

    pass.shadows = ShadowsSeenBy(camera);

    if (const DebugLines* lines = world.FindService<DebugLines>()) pass.lines = lines->Lines();

    for (const Outline* o : world.FindAll<Outline>()) {
        OutlineDraw draw{o->color, o->width, {}};
        for (const Ref<Renderer>& ref : o->renderers) {
            auto* m = dynamic_cast<MeshRenderer*>(ref.Get());
            // Only meshes have a rim to draw; sprites and texts in the set are skipped.
            if (!m || !m->IsActiveAndEnabled() || !camera.SeesLayer(m->Owner().Layer())) continue;
            MeshKey key = KeyOf(*m);
            auto b = std::find_if(draw.batches.begin(), draw.batches.end(),
                                  [&](const MeshBatch& x) { return x.mesh == key; });
            if (b == draw.batches.end()) {
                MeshBatch fresh;
                fresh.mesh = key;
                draw.batches.push_back(std::move(fresh));
                b = draw.batches.end() - 1;
            }
            b->instances.push_back({ModelOf(*m), o->color, SurfaceMark::None, 0});
        }
        if (!draw.batches.empty()) pass.outlines.push_back(std::move(draw));
    }
    return pass;
}

std::vector<ShadowBlob> RenderSystem::ShadowsSeenBy(const Camera& camera) const {
    struct Lifted {
        float height;
        std::uint64_t id;  ///< ties (a column on the ground) keep the order the casters were made in
        ShadowBlob blob;
    };
    std::vector<Lifted> found;
    // One way to lay a shadow, whether a component or a mesh renderer casts it.
    auto lay = [&](const Component& caster, const BlobShadowLook& s) {
        if (!camera.SeesLayer(caster.Owner().Layer())) return;
        const Transform& t = caster.GetTransform();
        const Vec3 at = t.Position();
        const float height = std::max(at.y - s.groundHeight, 0.0f);
        const float fade = s.fadeHeight > 0 ? 1 - height / s.fadeHeight : 0;
        if (fade <= 0 || s.opacity <= 0) return;
        ShadowBlob b;
        b.center = {at.x, s.groundHeight + ShadowLift, at.z};
        Vec3 right = t.Right();
        Vec2 axis{right.x, right.z};
        b.axisX = glm::length(axis) > 1e-4f ? glm::normalize(axis) : Vec2(1, 0);
        // Higher up, the patch spreads a little as it fades.
        b.halfSize = glm::max(s.size * 0.5f, Vec2(0)) * (1.0f + 0.3f * (1 - fade));
        b.softness = std::max(s.softness, 0.01f);
        b.opacity = std::min(s.opacity, 1.0f) * fade;
        found.push_back({height, caster.InstanceId(), b});
    };
    for (const BlobShadow* s : world.FindAll<BlobShadow>()) lay(*s, s->look);
    for (const MeshRenderer* m : world.FindAll<MeshRenderer>())
        if (m->castsShadow && m->shadowShown) lay(*m, m->shadow);
    std::sort(found.begin(), found.end(), [](const Lifted& a, const Lifted& b) {
        return a.height != b.height ? a.height < b.height : a.id < b.id;
    });
    std::vector<ShadowBlob> out;
    out.reserve(found.size());
    for (Lifted& l : found) out.push_back(l.blob);
    return out;
}

FrameDrawList RenderSystem::BuildFrame() const {
    FrameDrawList list;
    const Screen& screen = world.Service<Screen>();
    list.width = screen.Width();
    list.height = screen.Height();
    for (const Camera* cam : Camera::AllInDrawOrder(world)) list.cameras.push_back(BuildCameraPass(*cam));
    for (const OverlayBuilder& b : overlayBuilders) b(list);
    if (statsVisible) {
        list.overlayLines.push_back(fmt::format("frame {:.2f} ms", frameMilliseconds));
        list.overlayLines.push_back(fmt::format("draw calls {}", lastDrawCalls));
    }
    if (pausedBanner) list.banner = "Paused";
    return list;
}

void RenderSystem::OnRender() {
    if (!backend) return;
    FrameDrawList list = BuildFrame();
    backend->DrawFrame(list);
    lastDrawCalls = backend->LastDrawCalls();
}

}  // namespace kiln
