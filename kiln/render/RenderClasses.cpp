#include "kiln/render/RenderClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/render/BlobShadow.h"
#include "kiln/render/Camera.h"
#include "kiln/render/CameraBrain.h"
#include "kiln/render/ImpulseListener.h"
#include "kiln/render/ImpulseSource.h"
#include "kiln/render/Light.h"
#include "kiln/render/Material.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/Outline.h"
#include "kiln/render/Sprite.h"
#include "kiln/render/SpriteRenderer.h"
#include "kiln/render/TextRenderer.h"
#include "kiln/render/VirtualCamera.h"

namespace kiln {

void RegisterRenderClasses(ClassRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<Material>();
    registry.Register<Sprite>();
    registry.Register<MeshRenderer>();
    registry.Register<SpriteRenderer>();
    registry.Register<TextRenderer>();
    registry.Register<Outline>();
    registry.Register<BlobShadow>();
    registry.Register<VirtualCamera>();
    registry.Register<CameraBrain>();
    registry.Register<ImpulseSource>();
    registry.Register<ImpulseListener>();
    registry.RegisterHandler(ImpulseSource::StaticClassName, "GenerateImpulse", &ImpulseSource::GenerateImpulse);
}

}  // namespace kiln
