#pragma once
/// Makes the drawing classes known to content files: Camera, Light, Material, Sprite,
/// MeshRenderer, SpriteRenderer, TextRenderer and Outline. Call at start-up, before content loads.

namespace kiln {

class ClassRegistry;

void RegisterRenderClasses(ClassRegistry& registry);

}  // namespace kiln
