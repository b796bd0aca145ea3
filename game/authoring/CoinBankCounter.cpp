#include "game/authoring/CoinBankCounter.h"

#include "kiln/content/Fields.h"
#include "kiln/core/World.h"

void CoinBankCounter::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("counter", counter);
}

// A panel shown without the game scene around it (a test, an inspector) has no bank: the
// counter then keeps what it shows.
void CoinBankCounter::OnEnable() {
    CoinBank* found = GetWorld().FindFirst<CoinBank>();
    if (!found) return;
    bank = kiln::Ref<CoinBank>(found);
    found->coinsChanged.AddListener(kiln::Event<int>::Listener::Bind(this, &CoinBankCounter::CoinsChanged));
    CoinsChanged(found->Coins());
}

// The bank may be gone first when the whole game ends.
void CoinBankCounter::OnDisable() {
    if (CoinBank* b = bank.Get())
        b->coinsChanged.RemoveListener(
            kiln::Event<int>::Listener::Bind(this, &CoinBankCounter::CoinsChanged));
    bank = nullptr;
}

void CoinBankCounter::CoinsChanged(int total) {
    if (CurrencyCounter* c = counter.Get()) c->ShowTotal(total);
}
