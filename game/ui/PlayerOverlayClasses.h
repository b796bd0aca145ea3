#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the player's overlays known to content files: "JoystickOverlay" (with its wired
/// handler "InputHandler") and "HandOverlay".
void RegisterPlayerOverlayClasses(kiln::ClassRegistry& registry);
