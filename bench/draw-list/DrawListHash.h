#pragma once
/// A hash of everything a draw list asks the back-end to draw, so two builds of the draw list
/// can be checked to give the same frames. Pointers are left out (they differ from run to
/// run): a sprite counts by its rectangle, a material by its colour.

#include <cstdint>
#include <cstring>

#include "kiln/core/Fnv1a.h"
#include "kiln/render/DrawList.h"
#include "kiln/render/Material.h"
#include "kiln/render/Sprite.h"

namespace drawlist {

class DrawListHash {
public:
    void Add(const kiln::FrameDrawList& list) {
        Value(list.width), Value(list.height);
        for (const kiln::CameraPass& p : list.cameras) {
            Value(p.view), Value(p.projection), Value(p.position), Value(p.pixelRect), Value(p.clear);
            Value(p.background), Value(p.sky), Value(p.lighting);
            for (const auto* batches : {&p.opaque, &p.transparent})
                for (const kiln::MeshBatch& b : *batches) Batch(b);
            for (const kiln::ShadowBlob& s : p.shadows) Value(s);
            for (const kiln::ParticleBatch& b : p.particles) {
                Value(b.material ? b.material->color : kiln::Color{}), Value(b.sortingLayer),
                    Value(b.sortingOrder);
                for (const kiln::ParticleInstance& i : b.particles) Value(i);
            }
            for (const kiln::WorldQuadItem& q : p.quads) {
                Value(q.kind), Value(q.world), Value(q.color), Sprite(q.sprite), Value(q.flipX),
                    Value(q.flipY);
                hash.Text(q.text);
                Value(q.fontSize), Value(q.anchor);
            }
            for (const kiln::DebugLine& l : p.lines)
                Value(l.from), Value(l.to), Value(l.color), Value(l.depthTest);
            for (const kiln::OutlineDraw& o : p.outlines) {
                Value(o.color);
                for (const kiln::MeshBatch& b : o.batches) Batch(b);
            }
        }
        for (const kiln::UiItem& u : list.ui) {
            Value(u.kind), Value(u.color), Sprite(u.sprite);
            for (const kiln::UiVertex& v : u.vertices) Value(v);
            hash.Text(u.text);
            Value(u.origin), Value(u.xAxis), Value(u.yAxis), Value(u.rect), Value(u.fontSize),
                Value(u.alignment);
        }
        for (const std::string& line : list.overlayLines) hash.Text(line);
        hash.Text(list.banner);
    }
    std::uint64_t Result() const { return hash.Result(); }

private:
    /// A value's bytes, word by word, with −0.0 taken as 0.0: a sum that skips a term of zero
    /// may give the other zero, which draws the same.
    template <class T>
    void Value(const T& v) {
        if constexpr (sizeof(T) % 4 == 0) {
            std::uint32_t words[sizeof(T) / 4];
            std::memcpy(words, &v, sizeof(T));
            for (std::uint32_t& w : words)
                if (w == 0x80000000u) w = 0;
            hash.Bytes(words, sizeof(T));
        } else {
            hash.Value(v);
        }
    }
    void Sprite(const kiln::Sprite* s) {
        Value(s != nullptr);
        if (s) Value(s->rect);
    }
    void Batch(const kiln::MeshBatch& b) {
        Value(b.mesh), Value(b.blend), Value(b.unlit), Value(b.sortingLayer), Value(b.sortingOrder);
        for (const kiln::MeshInstance& i : b.instances)
            Value(i.model), Value(i.color), Value(i.mark), Value(i.markRadius);
    }
    kiln::Fnv1a hash;
};

}  // namespace drawlist
