#pragma once

#include <vector>

#include "kelvo/base/camera/ShakeConfig.h"
#include "kiln/core/Object.h"

namespace Kelvo::Base {

/// A data asset of named shake settings, walked in list order (`for (const ShakeConfig& s :
/// collection)`).
class CameraShakeCollection : public kiln::Asset {
    KILN_OBJECT(CameraShakeCollection, kiln::Asset)
public:
    std::vector<ShakeConfig> shakes;

    void Reflect(kiln::FieldVisitor& v) override;

    auto begin() const { return shakes.begin(); }
    auto end() const { return shakes.end(); }
};

}  // namespace Kelvo::Base
