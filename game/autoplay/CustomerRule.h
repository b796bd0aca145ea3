#pragma once

#include "game/autoplay/ReceiverRule.h"

/// `CustomerRule`: a customer spot's counter wants what the order lines of the customer at it
/// still ask for (bricks already flying to it count as given); with nobody shopping it wants
/// nothing.
class CustomerRule : public ReceiverRule {
public:
    void AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const override;
};
