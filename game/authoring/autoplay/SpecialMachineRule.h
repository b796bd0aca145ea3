#pragma once

#include "game/authoring/autoplay/ReceiverRule.h"

/// `SpecialMachineRule`: while a construct of the level still wants a special brick and none
/// is waiting on a special machine's output, that machine's intake wants the ordinary bricks
/// its batch still lacks.
class SpecialMachineRule : public ReceiverRule {
public:
    void AddDemands(kiln::SceneObject& level, std::vector<Demand>& out) const override;
};
