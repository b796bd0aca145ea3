#pragma once

#include <vector>

#include "game/level/Level.h"
#include "game/spine/TestVariable.h"
#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"

/// The level templates in playing order. Level numbers cycle through them.
class LevelGenerator : public kiln::Asset {
    KILN_OBJECT(LevelGenerator, kiln::Asset)
public:
    /// A development override; it has no effect on which level is built.
    Kelvo::Base::TestVariable<kiln::Ref<Level>> testLevel;
    /// At least one template.
    std::vector<kiln::Ref<Level>> levels;

    void Reflect(kiln::FieldVisitor& v) override;

    /// The index of the template for `levelNr`: (levelNr − 1) mod the count, 0 below level 1;
    /// −1 when there are no templates.
    int LevelIndex(int levelNr) const;
    /// The template for `levelNr`; nullptr with an error line when the list is empty or the
    /// entry names no level.
    Level* GetLevelFab(int levelNr) const;
};
