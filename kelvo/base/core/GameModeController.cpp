/*
 * Registers the listed modes by concrete class when the controller is created, then switches
 * between them on request. Awake fills the map that Registered searches, and the GoTo behind the
 * header's template picks the next mode through that lookup, so a switch requested before Awake
 * finds nothing. No mode is current until the first successful GoTo.
 */
#include "kelvo/base/core/GameModeController.h"

#include "kelvo/base/core/TypeName.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"

namespace Kelvo::Base {

void GameModeController::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("gameModeList", gameModeList);
}

void GameModeController::Awake() {
    gameModes.clear();
    for (std::size_t i = 0; i < gameModeList.size(); ++i) {
        GameMode* mode = gameModeList[i].Get();
        if (!mode) {
            kiln::Log::Error("GameModeController on '{}': gameModeList[{}] names no game mode; it is skipped",
                             Name(), i);
            continue;
        }
        // The key is the object's dynamic type, so a mode is found only under its most derived
        // class, not under a base.
        std::type_index type(typeid(*mode));
        if (gameModes.contains(type)) {
            // Each mode class may be listed once: set-up ends at the second one.
            kiln::Log::Error(
                "GameModeController on '{}': gameModeList[{}] ('{}') is a second {}; it and the modes "
                "after it are not registered",
                Name(), i, mode->Name(), FullTypeName(typeid(*mode)));
            return;
        }
        gameModes.emplace(type, kiln::Ref<GameMode>(mode));
        mode->Init(*this);
        // Leaving comes after Init, which starts the callback list that OnExit detaches from.
        mode->OnExit();
    }
    kiln::Log::Info("GameModeController on '{}': {} game modes registered", Name(), gameModes.size());
}

GameMode* GameModeController::Registered(const std::type_info& type, bool complain) const {
    auto it = gameModes.find(std::type_index(type));
    // An entry outlives its mode; once the Ref reads empty, the class counts as unregistered.
    if (it != gameModes.end() && it->second) return it->second.Get();
    if (complain)
        kiln::Log::Error("GameModeController on '{}': no game mode of class {} is registered", Name(),
                         FullTypeName(type));
    return nullptr;
}

void GameModeController::GoTo(const std::type_info& type) {
    GameMode* next = Registered(type, false);
    if (!next) return;
    if (next != currentGameMode.Get()) {
        next->OnEnter();
        if (GameMode* previous = currentGameMode.Get()) previous->OnExit();
        // Set last, so CurrentGameMode() still gives the old mode during both OnEnter and OnExit.
        currentGameMode = kiln::Ref<GameMode>(next);
    } else {
        next->OnReset();
    }
}

}  // namespace Kelvo::Base
