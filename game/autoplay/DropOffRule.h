#pragma once

#include "game/autoplay/ReceiverRule.h"

/// `DropOffRule`: a drop-off stack watched by a `DeliveryQuota` wants the bricks its quota
/// still lacks (bricks already flying to it count as delivered).
class DropOffRule : public ReceiverRule {
public:
    void AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const override;
};
