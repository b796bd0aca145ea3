/*
 * Registers three player overlays, plus the joystick handlers of two of them for authored wiring.
 */
#include "game/ui/PlayerOverlayClasses.h"

#include "game/ui/HandOverlay.h"
#include "game/ui/JoystickOverlay.h"
#include "game/ui/MoveHintOverlay.h"
#include "kiln/content/ClassRegistry.h"

void RegisterPlayerOverlayClasses(kiln::ClassRegistry& registry) {
    registry.Register<JoystickOverlay>();
    // Wiring finds the handler by this string, so renaming the method alone does not change it.
    registry.RegisterHandler("JoystickOverlay", "InputHandler", &JoystickOverlay::InputHandler);
    registry.Register<HandOverlay>();
    registry.Register<MoveHintOverlay>();
    registry.RegisterHandler("MoveHintOverlay", "JoystickInputHandler",
                             &MoveHintOverlay::JoystickInputHandler);
}
