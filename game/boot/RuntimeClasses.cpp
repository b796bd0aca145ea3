#include "game/boot/RuntimeClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/render/Camera.h"
#include "kiln/render/Light.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/Outline.h"
#include "kiln/render/Sprite.h"
#include "kiln/render/SpriteRenderer.h"
#include "kiln/render/TextRenderer.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Disc.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/Text.h"

namespace game {

void RegisterRuntimeClasses(kiln::ClassRegistry& registry) {
    registry.Register<kiln::Camera>();
    registry.Register<kiln::Light>();
    registry.Register<kiln::Material>();
    registry.Register<kiln::MeshRenderer>();
    registry.Register<kiln::Outline>();
    registry.Register<kiln::Sprite>();
    registry.Register<kiln::SpriteRenderer>();
    registry.Register<kiln::TextRenderer>();
    registry.Register<kiln::Button>();
    registry.Register<kiln::Canvas>();
    registry.Register<kiln::Disc>();
    registry.Register<kiln::Image>();
    registry.Register<kiln::RectLayout>();
    registry.Register<kiln::Text>();
    registry.RegisterHandler("Button", "Click", &kiln::Button::Click);
}

}  // namespace game
