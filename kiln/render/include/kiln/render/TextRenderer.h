#pragma once
/// `TextRenderer`: text drawn in the world (request boards, machine counters), in its object's
/// local x–y plane and read from the object's −z side like a sprite. Lines split at '\n'.

#include "kiln/core/Math.h"
#include "kiln/render/Renderer.h"
#include "kiln/render/TextAnchor.h"

#include <string>

namespace kiln {

class TextRenderer : public Renderer {
    KILN_OBJECT(TextRenderer, Renderer)
public:
    std::string text;
    float fontSize = 0.5f;  ///< height of one line in local units
    Color color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::MiddleCenter;  ///< which point of the text block is at the origin

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln
