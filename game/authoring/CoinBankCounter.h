#pragma once

#include "game/authoring/CoinBank.h"
#include "game/ui/CurrencyCounter.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"

/// `CoinBankCounter`: shows the coin bank's total on a coin counter. Put beside a counter in a
/// panel: while the panel is shown the counter hears the bank's `coinsChanged`, and each time it
/// is shown (the first frame of a run among them) it shows the bank's total at once. A reward
/// in flight still counts up: the bank's total becomes the end total of the running bursts.
class CoinBankCounter : public kiln::Component {
    KILN_OBJECT(CoinBankCounter, kiln::Component)
public:
    kiln::Ref<CurrencyCounter> counter;  ///< the counter showing the bank (authored)

    void Reflect(kiln::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CoinsChanged(int total);

    kiln::Ref<CoinBank> bank;  ///< the bank listened to while enabled
};
