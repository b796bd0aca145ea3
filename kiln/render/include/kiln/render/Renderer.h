#pragma once
/// `Renderer`: base of every component that draws its object in the world (meshes, sprites,
/// text). It names a shared material, or draws with a private copy of it once `GetMaterial` was
/// asked for (the copy lives as long as the renderer). Sorting layer and order decide the
/// drawing order of see-through things: a higher layer, then a higher order, draws later.
/// An `Outline` asks each renderer of its set for the mesh to draw a rim round (`OutlineMesh`).

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshKey.h"
#include "kiln/render/SortingLayerName.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kiln {

/// The mesh an outline draws its rim round, placed where the renderer draws it.
struct OutlinedMesh {
    MeshKey mesh;
    Mat4 model{1.0f};  ///< mesh space to world
};

class Renderer : public Component {
    KILN_ABSTRACT(Renderer, Component)
    // The material fields come first and the four-byte order last, so a derived renderer's
    // first small field fills the space after it (every brick has a mesh renderer).
    Ref<Material> sharedMaterial;
    std::shared_ptr<Material> ownMaterial;

public:
    SortingLayerName sortingLayerName;  ///< one of `RenderSystem::sortingLayers`; "Default" first
    std::int32_t sortingOrder = 0;  ///< order within the sorting layer

    void Reflect(FieldVisitor& v) override;

    /// The shared material (none draws with the back-end's plain white).
    Material* SharedMaterial() const { return sharedMaterial.Get(); }
    /// Draws with `material` from now on, shared with whoever else names it; a private copy
    /// made earlier is dropped.
    void SetSharedMaterial(Ref<Material> material);
    /// This renderer's own material: made on first call as a copy of the shared material (or of
    /// a plain white one), and drawn from then on. Changing it changes this renderer only.
    Material& GetMaterial();
    /// Whether a private copy is what is drawn.
    bool HasOwnMaterial() const { return ownMaterial != nullptr; }
    /// What is drawn: the private copy, else the shared material, else nullptr (plain white).
    const Material* DrawnMaterial() const { return ownMaterial ? ownMaterial.get() : sharedMaterial.Get(); }
    /// The mesh an outline of this renderer traces, as drawn now; none where there is no rim to
    /// draw (sprites, texts, particles), and an outline skips the renderer.
    virtual std::optional<OutlinedMesh> OutlineMesh() const { return std::nullopt; }

protected:
    Renderer() = default;
    /// Copies draw with the same shared material; a private copy is not carried over (the new
    /// renderer makes its own when asked).
    Renderer(const Renderer& o)
        : Component(o),
          sharedMaterial(o.sharedMaterial),
          sortingLayerName(o.sortingLayerName),
          sortingOrder(o.sortingOrder) {}
};

}  // namespace kiln
