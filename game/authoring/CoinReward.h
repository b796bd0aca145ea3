#pragma once

#include <cstdint>
#include <string>

#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"

/// `CoinReward`: level glue that pays coins. `Reward` (wired to what earns them, such as a
/// stack taking a brick) pays `coins` coins (times the burst's coin value) into the coin bank,
/// which saves them, and shows them as a burst from `from` (this object when none) flying to
/// the coin counter overlay when it is shown. Rewards in quick succession all count: the
/// counter ends at the bank's total. With neither a bank nor a counter it warns once.
class CoinReward : public kiln::Component {
    KILN_OBJECT(CoinReward, kiln::Component)
public:
    std::int32_t coins = 5;
    kiln::Ref<kiln::Transform> from;

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    void Reward();

private:
    bool warned = false;
};
