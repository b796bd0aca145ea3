/*
 * Makes the look components known to the class registry, and binds by name those methods that
 * authored wiring may call.
 */
#include "game/look/LookClasses.h"

#include "game/look/CarriedStackView.h"
#include "game/look/Figure.h"
#include "game/look/FloatingText.h"
#include "game/look/GameSettings.h"
#include "game/look/PileHeightCap.h"
#include "game/look/SoundCue.h"
#include "game/look/StackFeedback.h"
#include "game/look/VibrationCue.h"
#include "game/look/YardFraming.h"
#include "kiln/content/ClassRegistry.h"

void RegisterLookClasses(kiln::ClassRegistry& registry) {
    registry.Register<GameSettings>();
    // Class and method names are plain strings here, so renaming the C++ method leaves the
    // registered name as it was. Content that uses a handler depends on that string, so change
    // both together.
    registry.RegisterHandler("GameSettings", "ToggleSound", &GameSettings::ToggleSound);
    registry.RegisterHandler("GameSettings", "ToggleColourMarks", &GameSettings::ToggleColourMarks);
    registry.Register<Figure>();
    registry.Register<CarriedStackView>();
    registry.Register<PileHeightCap>();
    registry.Register<StackFeedback>();
    registry.Register<FloatingText>();
    registry.Register<SoundCue>();
    registry.RegisterHandler("SoundCue", "Play", &SoundCue::Play);
    registry.Register<VibrationCue>();
    registry.Register<YardFraming>();
    registry.RegisterHandler("VibrationCue", "Pulse", &VibrationCue::Pulse);
}
