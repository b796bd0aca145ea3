/*
 * Collects the particles of visible, non-empty renderers into batches by material, sorting layer
 * and order, then sorts inside the batches and among them. Renderers append straight into a shared
 * batch, so one batch can mix the particles of several, and the material's colour is multiplied in
 * on the way.
 */
#include "kiln/render/ParticleRenderer.h"
#include "kiln/render/pass/PassGathering.h"

#include <algorithm>

namespace kiln::pass {
namespace {

/// Particles of one material (and sorting place) draw together.
struct ParticleBatchId {
    const Material* material;
    int layer, order;
    friend bool operator==(const ParticleBatchId&, const ParticleBatchId&) = default;
};

}  // namespace

void GatherParticles(const PassInput& in, CameraPass& pass) {
    // Entry i here describes `pass.particles[i]`, so that list must be empty on entry and stay
    // unsorted until the loop ends.
    std::vector<ParticleBatchId> ids;  // a handful per frame: a list is enough
    for (ParticleRenderer* p : in.world.FindAll<ParticleRenderer>()) {
        if (!in.Sees(*p) || !p->HasParticles()) continue;
        const int layer = in.SortingLayer(p->sortingLayerName);
        const Material* mat = p->DrawnMaterial();
        ParticleBatchId id{mat, layer, p->sortingOrder};
        auto found = std::find(ids.begin(), ids.end(), id);
        if (found == ids.end()) {
            ids.push_back(id);
            ParticleBatch b;
            b.material = mat;
            b.sortingLayer = layer;
            b.sortingOrder = p->sortingOrder;
            pass.particles.push_back(std::move(b));
            found = ids.end() - 1;
        }
        ParticleBatch& batch = pass.particles[static_cast<std::size_t>(found - ids.begin())];
        // Marks where this renderer's particles start, so earlier ones aren't tinted twice: with
        // 40 already there and 10 added, 40 to 49 are tinted.
        const std::size_t first = batch.particles.size();
        p->AppendParticles(batch.particles);
        if (mat)
            for (std::size_t i = first; i < batch.particles.size(); ++i) {
                Color& c = batch.particles[i].color;
                c = {c.r * mat->color.r, c.g * mat->color.g, c.b * mat->color.b, c.a * mat->color.a};
            }
    }
    // Farthest first within a batch; batches by sorting layer and order.
    const Mat4& view = pass.view;
    for (ParticleBatch& b : pass.particles)
        std::stable_sort(b.particles.begin(), b.particles.end(),
                         [&](const ParticleInstance& x, const ParticleInstance& y) {
                             return (view * Vec4(x.position, 1)).z > (view * Vec4(y.position, 1)).z;
                         });
    // Depth isn't compared between batches: those of equal layer and order stay in the order they
    // were first met.
    std::stable_sort(pass.particles.begin(), pass.particles.end(),
                     [](const ParticleBatch& x, const ParticleBatch& y) {
                         if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
                         return x.sortingOrder < y.sortingOrder;
                     });
}

}  // namespace kiln::pass
