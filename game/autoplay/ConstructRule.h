#pragma once

#include "game/autoplay/ReceiverRule.h"

/// `ConstructRule`: a construct's stack wants, line by line, what its order lines still ask
/// for (bricks already flying to it count as given).
class ConstructRule : public ReceiverRule {
public:
    void AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const override;
};
