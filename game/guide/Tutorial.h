#pragma once

#include <string>

#include "kiln/core/Component.h"

/// `Tutorial`: level glue for a level that teaches the game. On its root it gives the guide's
/// three steps their words, each shown until the player has done it: `moveText` until the
/// character has walked, `pickUpText` until it carries a brick, `bringText` until it has
/// handed one over. The guide overlay reads them; after the third step the level plays on
/// with the arrow alone.
class Tutorial : public kiln::Component {
    KILN_OBJECT(Tutorial, kiln::Component)
public:
    std::string moveText = "Drag to move";
    std::string pickUpText = "Walk into bricks to pick them up";
    std::string bringText = "Stand by the pad to hand them over";

    void Reflect(kiln::FieldVisitor& v) override;
};
