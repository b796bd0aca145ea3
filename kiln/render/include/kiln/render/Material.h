#pragma once
/// `Material`: how a surface looks: its main colour, whether it is see-through, and the mark that
/// tells its colour apart without seeing colour. Materials are
/// assets shared by every renderer that names them; a renderer that needs its own look (a brick
/// recoloured on its own) takes a private copy through `Renderer::GetMaterial`, which it owns.
///
/// The drawing batches instances by mesh and by the material's look apart from its colour
/// (`BatchKey`), and passes colours per instance, so a thousand bricks with a thousand private
/// copies still draw together.

#include "kiln/content/EnumNames.h"
#include "kiln/core/Math.h"
#include "kiln/core/Object.h"
#include "kiln/render/SurfaceMark.h"

#include <memory>

namespace kiln {

/// Opaque surfaces write depth; transparent ones are blended over them, farthest first.
enum class BlendMode { Opaque, Transparent };

class Material : public Asset {
    KILN_OBJECT(Material, Asset)
public:
    Color color{1, 1, 1, 1};  ///< the main colour; its alpha is used when `blend` is Transparent
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;  ///< drawn in its plain colour, without the light
    SurfaceMark mark = SurfaceMark::None;  ///< the colour-blind aid of this colour

    void Reflect(FieldVisitor& v) override;

    /// A private copy named after this one with " (Instance)"; the caller owns it.
    std::shared_ptr<Material> Copy() const;

    /// Materials with equal keys draw in one batch (the colour travels per instance).
    int BatchKey() const { return static_cast<int>(blend) * 2 + (unlit ? 1 : 0); }
};

}  // namespace kiln

KILN_ENUM(kiln::BlendMode, "Opaque", "Transparent")
