#pragma once
/// `Light`: the scene's directional light, shining along its object's +z, plus the ambient
/// light that reaches every surface. The first active light in creation order is used; with
/// none, a default light from above and in front is used, so an unlit level is still readable.

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

namespace kiln {

class Light : public Component {
    KILN_OBJECT(Light, Component)
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;  ///< multiplies `color`
    Color ambientColor{0.45f, 0.45f, 0.5f, 1};

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln
