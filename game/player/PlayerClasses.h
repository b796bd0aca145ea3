#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the player's classes known to content files, with the handlers authors wire:
/// "PlayerInputHandler.OnFingerDown/OnFingerUpdate/OnFingerUp", "Player.JoystickInputHandler",
/// "Player.StackDetectedHandler", "PlayerInventory.EndTransfer"; also "KeyboardJoystick",
/// "PlayerCharacter" and "PlayerPositionUpdater".
void RegisterPlayerClasses(kiln::ClassRegistry& registry);
