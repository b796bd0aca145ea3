#pragma once

namespace kiln {
class ClassRegistry;
}

namespace game {

/// Makes the runtime's drawing and UI data classes that the game's content names (cameras,
/// lights, renderers, materials, sprites, canvas, layouts, texts, images, buttons) known to
/// content files. Registering a class twice does nothing, so a runtime module may register
/// them as well.
void RegisterRuntimeClasses(kiln::ClassRegistry& registry);

}  // namespace game
