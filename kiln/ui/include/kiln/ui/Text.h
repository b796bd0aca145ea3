#pragma once
/// `Text`: a UI text drawn with the game's font inside its rectangle, placed there by
/// `alignment`. Lines split at '\n'; text wider than the rectangle runs over its sides.

#include "kiln/render/TextAnchor.h"
#include "kiln/ui/Graphic.h"

#include <string>

namespace kiln {

class Text : public Graphic {
    KILN_OBJECT(Text, Graphic)
public:
    std::string text;
    float fontSize = 40;  ///< canvas units: the height of one line
    TextAnchor alignment = TextAnchor::MiddleCenter;

    void Reflect(FieldVisitor& v) override;

    Text() { raycastTarget = false; }
};

}  // namespace kiln
