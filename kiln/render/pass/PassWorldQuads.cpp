#include "kiln/core/Transform.h"
#include "kiln/render/SpriteRenderer.h"
#include "kiln/render/TextRenderer.h"
#include "kiln/render/pass/MeshPlacement.h"
#include "kiln/render/pass/PassGathering.h"

#include <algorithm>

namespace kiln::pass {
namespace {

/// A quad with what it is drawn in order of.
struct SortedQuad {
    int layer, order;
    float depth;
    std::uint64_t id;  ///< ties keep the order the renderers were made in
    WorldQuadItem item;
};

}  // namespace

void GatherWorldQuads(const PassInput& in, CameraPass& pass) {
    std::vector<SortedQuad> quads;
    for (SpriteRenderer* s : in.world.FindAll<SpriteRenderer>()) {
        const Sprite* sprite = s->sprite.Get();
        if (!in.Sees(*s) || !sprite) continue;
        WorldQuadItem q;
        q.kind = WorldQuadItem::Kind::Sprite;
        q.world = s->GetTransform().LocalToWorld();
        q.color = s->color;
        q.sprite = sprite;
        q.flipX = s->flipX;
        q.flipY = s->flipY;
        quads.push_back({in.SortingLayer(s->sortingLayerName), s->sortingOrder, ViewDepth(pass.view, q.world),
                         s->InstanceId(), std::move(q)});
    }
    for (TextRenderer* t : in.world.FindAll<TextRenderer>()) {
        if (!in.Sees(*t) || t->text.empty()) continue;
        WorldQuadItem q;
        q.kind = WorldQuadItem::Kind::Text;
        q.world = t->GetTransform().LocalToWorld();
        q.color = t->color;
        q.text = t->text;
        q.fontSize = t->fontSize;
        q.anchor = t->anchor;
        quads.push_back({in.SortingLayer(t->sortingLayerName), t->sortingOrder, ViewDepth(pass.view, q.world),
                         t->InstanceId(), std::move(q)});
    }
    // By sorting layer and order, then farthest first.
    std::stable_sort(quads.begin(), quads.end(), [](const SortedQuad& x, const SortedQuad& y) {
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.id < y.id;
    });
    pass.quads.reserve(quads.size());
    for (SortedQuad& q : quads) pass.quads.push_back(std::move(q.item));
}

}  // namespace kiln::pass
