#pragma once

#include <string>

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"

namespace kiln {
class SceneObject;
class World;
}  // namespace kiln

/// `FloatingText`: a short text in the world ("+1") that rises by `rise` and fades out over
/// `duration` seconds of game time, facing the main camera, then destroys its object.
class FloatingText : public kiln::Component {
    KILN_OBJECT(FloatingText, kiln::Component)
public:
    float duration = 0.7f;  ///< seconds of game time
    float rise = 0.8f;  ///< world units

    void Reflect(kiln::FieldVisitor& v) override;

    /// A new floating `text` at `position` (world), in `color`, `size` world units high.
    static FloatingText& Spawn(kiln::World& world, const std::string& text, kiln::Vec3 position,
                               kiln::Color color, float size = 0.45f);

protected:
    void Start() override;
    void Update() override;

private:
    double startTime = 0;
    kiln::Vec3 startPosition{0, 0, 0};
    float startAlpha = 1;
};
