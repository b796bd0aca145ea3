#pragma once
/// `TextRenderer`: text drawn in the world (request boards, machine counters), in its object's
/// local x–y plane and read from the object's −z side like a sprite. Lines split at '\n'.
/// With an `outline` the text is first drawn in that colour a little off to eight sides.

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
    /// A rim drawn around the letters so that light text reads on light ground too; its alpha
    /// is multiplied by `color`'s, so it fades with the text. Alpha 0: none.
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.06f;  ///< how far the rim reaches past the letters, in line heights

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln
