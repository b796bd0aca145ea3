#pragma once
/// `CoinBank`: the player's coins, kept across levels and runs. It sits beside the
/// `SaveGameManager` in the game scene; when it is created it loads the count from the save
/// file ("Coins100"). Every change is stored into the save file's contents at once and the
/// file is written at the end of that frame, so a run killed at any moment keeps every coin
/// paid before its last frame. A run whose level the command line chose starts from
/// `RunStart`'s coins and saves nothing.
///
/// Level glue pays coins (`Add`) and upgrades spend them (`Spend`); the on-screen counters
/// follow `coinsChanged` (`CoinBankCounter`).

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
    /// Takes `amount` coins when there are that many (true), else takes none (false).
    bool Spend(int amount);
    /// Coins paid and spent since this run began (what a level earned is the difference of two
    /// readings).
    std::int64_t EarnedThisRun() const { return earned; }
    std::int64_t SpentThisRun() const { return spent; }

protected:
    void OnAwake() override;

private:
    void Changed();

    std::int32_t coins = 0;
    std::int64_t earned = 0;
    std::int64_t spent = 0;
};
