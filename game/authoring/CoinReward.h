#pragma once

#include <cstdint>

#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"

/// `CoinReward`: level glue that pays coins. `Reward` (wired to what earns them, such as a
/// stack taking a brick) sends a burst of `coins` coins from `from` (this object when none) to
/// the coin counter overlay on the screen, adding them to the total already promised so that
/// rewards in quick succession all count. Without a counter overlay it warns once and pays
/// nothing.
class CoinReward : public kiln::Component {
    KILN_OBJECT(CoinReward, kiln::Component)
public:
    std::int32_t coins = 5;
    kiln::Ref<kiln::Transform> from;

    void Reflect(kiln::FieldVisitor& v) override;

    void Reward();

private:
    bool warned = false;
};
