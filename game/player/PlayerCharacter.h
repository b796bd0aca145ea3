#pragma once

#include "kiln/motion/PlayerMovement.h"

/// `PlayerCharacter`: the character the player steers; the runtime's player movement as it is.
class PlayerCharacter : public kiln::PlayerMovement {
    KILN_OBJECT(PlayerCharacter, kiln::PlayerMovement)
};
