#pragma once
/// `Outline`: draws a coloured rim around a set of renderers (the construct's ghost bricks).
/// The set holds references; renderers that are gone or disabled are skipped. Drawn after the
/// scene, on top of what is in front of the outlined renderers only where the rim shows.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Renderer.h"

#include <vector>

namespace kiln {

class Outline : public Component {
    KILN_OBJECT(Outline, Component)
public:
    std::vector<Ref<Renderer>> renderers;  ///< what is outlined
    Color color{1, 1, 1, 1};
    float width = 4;  ///< rim width in screen pixels

    void Reflect(FieldVisitor& v) override;

    /// Adds `renderer` unless it is already in the set.
    void AddRenderer(Renderer& renderer);
    void AddRenderers(const std::vector<Renderer*>& list);
    void RemoveRenderer(Renderer& renderer);
    void ClearRenderers() { renderers.clear(); }
    bool Contains(const Renderer& renderer) const;
};

}  // namespace kiln
