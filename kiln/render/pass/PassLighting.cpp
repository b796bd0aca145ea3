/*
 * Copies the first `Light` into the values a pass is lit with, or keeps the defaults of
 * `Lighting`.
 */
#include "kiln/core/Transform.h"
#include "kiln/render/Light.h"
#include "kiln/render/pass/PassGathering.h"

namespace kiln::pass {

Lighting SceneLighting(const World& world) {
    Lighting lighting;
    if (const Light* light = world.FindFirst<Light>()) {
        lighting.direction = light->GetTransform().Forward();
        lighting.color = light->color;
        lighting.intensity = light->intensity;
        lighting.ambient = light->ambientColor;
    } else {
        // Only the default direction is normalized here; a light's is its transform's forward
        // axis.
        lighting.direction = glm::normalize(lighting.direction);
    }
    return lighting;
}

}  // namespace kiln::pass
