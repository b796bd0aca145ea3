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
        const int layer = in.SortingLayer(t->sortingLayerName);
        const float depth = ViewDepth(pass.view, q.world);
        // The rim: the text in the outline's colour, shifted to eight sides in its own plane,
        // drawn just before it (equal keys keep the order they were gathered in).
        if (t->outline.a > 0 && t->outlineWidth > 0) {
            const float reach = t->outlineWidth * t->fontSize;
            WorldQuadItem rim = q;
            rim.color = {t->outline.r, t->outline.g, t->outline.b, t->outline.a * t->color.a};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const float scale = dx != 0 && dy != 0 ? 0.7071f : 1.0f;
                    rim.world[3] = q.world * Vec4(dx * reach * scale, dy * reach * scale, 0, 1);
                    quads.push_back({layer, t->sortingOrder, depth, t->InstanceId(), rim});
                }
        }
        quads.push_back({layer, t->sortingOrder, depth, t->InstanceId(), std::move(q)});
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
