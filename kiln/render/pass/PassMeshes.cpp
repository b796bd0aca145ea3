/*
 * Groups the visible meshes into batches that share geometry, look and sorting place, so that one
 * batch can carry many instances. Matrix, colour and mark travel with each instance. Opaque and
 * see-through meshes go to separate lists, and only the see-through one is sorted, which needs
 * `pass.view` set beforehand.
 */
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/pass/MeshPlacement.h"
#include "kiln/render/pass/PassGathering.h"

#include <algorithm>
#include <unordered_map>

namespace kiln::pass {
namespace {

/// What instances must share to draw in one batch.
struct MeshBatchId {
    MeshKey mesh;
    int look;  ///< `Material::BatchKey`
    int layer, order;
    friend bool operator==(const MeshBatchId&, const MeshBatchId&) = default;
};
struct MeshBatchIdHash {
    std::size_t operator()(const MeshBatchId& b) const {
        std::size_t h = static_cast<std::size_t>(b.mesh.kind) * 0x9e3779b97f4a7c15ull;
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        for (int i = 0; i < 3; ++i) mix(std::hash<float>()(b.mesh.size[i]));
        mix(static_cast<std::size_t>(b.look));
        // Different places can give one number (layer 0, order 131 and layer 1, order 0 both give
        // 131); `operator==` still keeps them apart.
        mix(static_cast<std::size_t>(b.layer) * 131 + static_cast<std::size_t>(b.order));
        return h;
    }
};

/// See-through things draw farthest first, within a batch and between batches.
void SortFarthestFirst(const Mat4& view, std::vector<MeshBatch>& transparent) {
    for (MeshBatch& b : transparent)
        std::stable_sort(b.instances.begin(), b.instances.end(),
                         [&](const MeshInstance& x, const MeshInstance& y) {
                             return ViewDepth(view, x.model) > ViewDepth(view, y.model);
                         });
    // The front instance stands for the whole batch, so the instances must be sorted before the
    // batches are compared.
    auto farthest = [&](const MeshBatch& b) {
        return b.instances.empty() ? 0.0f : ViewDepth(view, b.instances.front().model);
    };
    std::stable_sort(transparent.begin(), transparent.end(), [&](const MeshBatch& x, const MeshBatch& y) {
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        return farthest(x) > farthest(y);
    });
}

}  // namespace

void GatherMeshes(const PassInput& in, CameraPass& pass) {
    std::unordered_map<MeshBatchId, std::size_t, MeshBatchIdHash> opaqueIndex, transparentIndex;
    for (MeshRenderer* m : in.world.FindAll<MeshRenderer>()) {
        if (!in.Sees(*m)) continue;
        const Material* mat = m->DrawnMaterial();
        MeshInstance inst{ModelMatrixOf(*m), mat ? mat->color : Color{1, 1, 1, 1},
                          mat ? mat->mark : SurfaceMark::None, MarkRadiusOf(*m)};
        bool transparent = mat && mat->blend == BlendMode::Transparent;
        // Opaque meshes all get layer 0 and order 0, so differing sorting places don't split their
        // batches.
        const int layer = transparent ? in.SortingLayer(m->sortingLayerName) : 0;
        MeshBatchId id{MeshKeyOf(*m), mat ? mat->BatchKey() : 0, layer, transparent ? m->sortingOrder : 0};
        auto& index = transparent ? transparentIndex : opaqueIndex;
        auto& batches = transparent ? pass.transparent : pass.opaque;
        // A new id gets the index that the batch pushed below will have; an index stays good when
        // the vector grows, where a pointer might not.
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
    // Comes last, since sorting moves the batches and makes the stored indices stale.
    SortFarthestFirst(pass.view, pass.transparent);
}

}  // namespace kiln::pass
