#include "game/spine/LevelMode.h"

#include "game/spine/SaveGameManager.h"
#include "game/ui/IngamePanel.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

void LevelMode::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("levelGenerator", levelGenerator);
}

void LevelMode::OnEnter() {
    GameMode::OnEnter();
    SetupLevel();
}

void LevelMode::SetupLevel() {
    SaveGameManager* save = SaveGameManager::Instance();
    LevelGenerator* generator = levelGenerator.Get();
    if (!save || !generator) {
        kiln::Log::Error(
            "LevelMode on '{}': no level is built: {}", Name(),
            !generator ? "levelGenerator names no LevelGenerator" : "there is no SaveGameManager");
        return;
    }
    int number = save->Level();
    ::Level* fab = generator->GetLevelFab(number);
    if (!fab) return;
    ::Level& built = kiln::Instantiate(*fab, &GetTransform(), kiln::Vec3(0, 0, 0), kiln::QuatIdentity);
    level = kiln::Ref<::Level>(&built);
    kiln::Log::Info("LevelMode: level {} built from template {} '{}' of LevelGenerator '{}'", number,
                    generator->LevelIndex(number), fab->Name(), generator->Name());
    if (Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance()) ui->ShowPanel<IngamePanel>();
}

void LevelMode::Restart() {
    if (::Level* old = level.Get()) {
        // Switched off now, not at the end of the frame when it goes: else its player's stack
        // sensor could meet the new level's stacks in this frame and hand a brick across.
        old->Owner().SetActive(false);
        GetWorld().Destroy(old->Owner());
    }
    SetupLevel();
}
