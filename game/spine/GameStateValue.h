#pragma once

#include "game/spine/GameState.h"
#include "kelvo/base/values/BaseValue.h"

/// A value asset holding the game's state.
class GameStateValue : public Kelvo::Base::BaseValue<GameState> {
    KILN_OBJECT(GameStateValue, Kelvo::Base::BaseValue<GameState>)
};
