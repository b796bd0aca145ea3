#pragma once
/// `LevelMode`: the game's one mode. Entering it builds the level of the saved level number as
/// a copy of its template under the mode's object and shows the in-game panel. `Restart`
/// destroys the level built last (it goes at the end of the frame) and builds the current
/// number's template again.

#include "game/level/Level.h"
#include "game/spine/LevelGenerator.h"
#include "kelvo/base/core/GameMode.h"
#include "kiln/core/Ref.h"

class LevelMode : public Kelvo::Base::GameMode {
    KILN_OBJECT(LevelMode, Kelvo::Base::GameMode)
public:
    kiln::Ref<LevelGenerator> levelGenerator;  ///< set by the author

    void Reflect(kiln::FieldVisitor& v) override;

    /// The base entry (enable and activate), then `SetupLevel`.
    void OnEnter() override;
    /// Builds the template of `SaveGameManager::Instance()->Level()` and shows `IngamePanel`.
    /// An earlier level is left in place (`Restart` removes it first).
    void SetupLevel();
    void Restart();

    /// The level built last, or nullptr.
    ::Level* CurrentLevel() const { return level.Get(); }

private:
    kiln::Ref<::Level> level;
};
