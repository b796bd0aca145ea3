#pragma once
/// `CoinBank`: the player's coins, kept across levels and runs. It sits beside the
/// `SaveGameManager` in the game scene; when it is created it loads the count from the save
/// file ("Coins100"), and every change is stored back into the save file's contents at once, so
/// the next save (level done, pause, quit) writes coins and level together. A run whose level
/// the command line chose starts from `RunStart`'s coins and saves nothing.
///
/// Level glue pays coins (`Add`); the on-screen counter follows `coinsChanged`.

#include <cstdint>

#include "kelvo/base/core/Singleton.h"
#include "kiln/core/Event.h"

class CoinBank : public Kelvo::Base::Singleton<CoinBank> {
    KILN_OBJECT(CoinBank, Kelvo::Base::Singleton<CoinBank>)
public:
    /// Raised with the new total after every change.
    kiln::Event<int> coinsChanged;

    void Reflect(kiln::FieldVisitor& v) override;

    int Coins() const { return coins; }
    /// Adds `amount` coins (negative amounts are refused with a warning; the total stops at
    /// the largest 32-bit count).
    void Add(int amount);

protected:
    void OnAwake() override;

private:
    void Store();

    std::int32_t coins = 0;
};
