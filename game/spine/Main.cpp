/*
 * Sets up the game scene in two steps: `OnAwake` asks for the frame rate and looks up the
 * controller on its own object, then `Start` uses that reference to enter `LevelMode`. Without a
 * controller `OnAwake` logs an error and `Start` does nothing, so no mode is entered from here.
 */
#include "game/spine/Main.h"

#include "game/spine/LevelMode.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/platform/Vibration.h"

void Main::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("variables", variables);
    v.Field("testVariables", testVariables);
}

void Main::OnAwake() {
    GetWorld().SetTargetFrameRate(60);
    gameController =
        kiln::Ref<Kelvo::Base::GameModeController>(GetComponent<Kelvo::Base::GameModeController>());
    if (!gameController)
        kiln::Log::Error(
            "Main on '{}': there is no GameModeController on this object; no level will be built", Name());
    kiln::Log::Info("Main: set up, asking for {} frames per second", GetWorld().TargetFrameRate());
}

void Main::Start() {
    if (Kelvo::Base::GameModeController* controller = gameController.Get()) controller->GoTo<LevelMode>();
}

void Main::NoFunction() {
    GetWorld().Service<kiln::Vibration>().Pulse(VibrationSeconds);
}
