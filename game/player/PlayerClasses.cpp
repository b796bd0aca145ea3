/*
 * Registers the player's components and binds handler names to their member functions. The strings
 * are the names content files use: a method can be renamed in C++ without touching content, but a
 * changed string breaks the wiring that refers to it.
 */
#include "game/player/PlayerClasses.h"

#include "game/player/KeyboardJoystick.h"
#include "game/player/Player.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerInputHandler.h"
#include "game/player/PlayerInventory.h"
#include "game/player/PlayerPositionUpdater.h"
#include "kiln/content/ClassRegistry.h"

void RegisterPlayerClasses(kiln::ClassRegistry& registry) {
    registry.Register<PlayerInputHandler>();
    // In this list a handler comes after the registration of its class, and its first string
    // repeats the class name.
    registry.RegisterHandler("PlayerInputHandler", "OnFingerDown", &PlayerInputHandler::OnFingerDown);
    registry.RegisterHandler("PlayerInputHandler", "OnFingerUpdate", &PlayerInputHandler::OnFingerUpdate);
    registry.RegisterHandler("PlayerInputHandler", "OnFingerUp", &PlayerInputHandler::OnFingerUp);
    registry.Register<KeyboardJoystick>();
    registry.Register<PlayerCharacter>();
    registry.Register<Player>();
    registry.RegisterHandler("Player", "JoystickInputHandler", &Player::JoystickInputHandler);
    registry.RegisterHandler("Player", "StackDetectedHandler", &Player::StackDetectedHandler);
    registry.Register<PlayerInventory>();
    registry.RegisterHandler("PlayerInventory", "EndTransfer", &PlayerInventory::EndTransfer);
    registry.Register<PlayerPositionUpdater>();
}
