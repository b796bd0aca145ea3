/*
 * Connects the classes of this folder to the content system: `RegisterSpineClasses` registers each
 * type first, then binds handler names to member functions. It also holds the field list of
 * `Variables`.
 */
#include "game/spine/SpineClasses.h"

#include "game/level/Level.h"
#include "game/spine/GameStateValue.h"
#include "game/spine/LevelGenerator.h"
#include "game/spine/LevelMode.h"
#include "game/spine/LoadScene.h"
#include "game/spine/Main.h"
#include "game/spine/SaveGameManager.h"
#include "game/spine/TestVariables.h"
#include "game/spine/Variables.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

void Variables::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    // The text is the field's name for the visitor, separate from the C++ member name.
    v.Field("brickDB", brickDB);
}

void RegisterSpineClasses(kiln::ClassRegistry& registry) {
    registry.Register<Main>();
    registry.Register<LevelMode>();
    registry.Register<Level>();
    registry.Register<LoadScene>();
    registry.Register<SaveGameManager>();
    registry.Register<Variables>();
    registry.Register<TestVariables>();
    registry.Register<LevelGenerator>();
    registry.Register<GameStateValue>();

    // Class and method are given as text, so renaming a C++ method leaves the name that content
    // uses unchanged until the string is edited too.
    registry.RegisterHandler("Main", "NoFunction", &Main::NoFunction);
    registry.RegisterHandler("LevelMode", "Restart", &LevelMode::Restart);
    registry.RegisterHandler("SaveGameManager", "OnLevelStarted", &SaveGameManager::OnLevelStarted);
    registry.RegisterHandler("SaveGameManager", "OnLevelDone", &SaveGameManager::OnLevelDone);
    registry.RegisterHandler("SaveGameManager", "OnLevelFailed", &SaveGameManager::OnLevelFailed);
    registry.RegisterHandler("SaveGameManager", "SaveAndSync", &SaveGameManager::SaveAndSync);
    // `SetValue` comes from the `BaseValue` base; `GameStateValue` adds no method of its own.
    registry.RegisterHandler("GameStateValue", "SetValue", &GameStateValue::SetValue);
}
