#pragma once
/// `PhysicsSettings`: the authored physics set-up of the game (a data asset): gravity, whether
/// queries see triggers by default, and the pairs of layers that do not interact. The game
/// hands it to `PhysicsWorld::Apply` at start-up.

#include <string>
#include <vector>

#include "kiln/core/Math.h"
#include "kiln/core/Object.h"

namespace kiln {

/// Two layer numbers, 0..31.
struct LayerPair {
    std::int32_t a = 0;
    std::int32_t b = 0;
    void Reflect(FieldVisitor& v);
};

class PhysicsSettings : public Asset {
    KILN_OBJECT(PhysicsSettings, Asset)
public:
    Vec3 gravity{0, -9.81f, 0};  ///< units/s²
    bool queriesHitTriggers = true;
    std::vector<LayerPair> ignoredLayerPairs;  ///< layer pairs that do not interact

    /// Every problem of the fields, one line each ("field 'ignoredLayerPairs[2].b' is 40: ...").
    std::vector<std::string> FieldProblems() const;
    /// Logs the problems with the asset's name.
    void OnLoaded() override;

    void Reflect(FieldVisitor& v) override;
};

}  // namespace kiln
