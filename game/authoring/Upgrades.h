#pragma once
/// `Upgrades`: what the player has bought with coins, kept across levels and runs. It sits
/// beside the `CoinBank` in the game scene and reads its catalogue of prices and effects
/// (`UpgradeCatalogue`); what was bought is saved under "Upgrades100" at once. Each level, as it
/// starts, gets the effects (`ApplyTo`): the carry limit on the player's stack, the walk,
/// producer and machine speeds as factors on the level's authored ones (remembered the first
/// time, so applying again after a purchase does not compound), and the customer spots' pace.
/// With no catalogue nothing is on sale and every level plays as authored.
///
/// It also keeps how many coins each upgrade pad has been paid (`PadPaid`), so a pad paid in
/// part keeps its coins across a kill, and a paid pad stays open each time its level is played.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/authoring/UpgradeCatalogue.h"
#include "game/authoring/UpgradesRecord.h"
#include "kelvo/base/core/Singleton.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"

class Upgrades : public Kelvo::Base::Singleton<Upgrades> {
    KILN_OBJECT(Upgrades, Kelvo::Base::Singleton<Upgrades>)
public:
    kiln::Ref<UpgradeCatalogue> catalogue;  ///< none: nothing on sale

    /// Raised after a purchase.
    kiln::Event<> upgradesChanged;

    void Reflect(kiln::FieldVisitor& v) override;

    /// The catalogue's row of `kind`, or nullptr when it is not on sale.
    const UpgradeData* Offer(UpgradeKind kind) const;
    /// Levels bought of `kind` (0 when none or not on sale).
    int LevelOf(UpgradeKind kind) const;
    /// The price of the next level of `kind`; none when it is not on sale or fully bought.
    std::optional<int> NextPrice(UpgradeKind kind) const;
    /// The value of `kind` now: the carry limit in bricks (−1: unlimited, when not on sale) or
    /// the speed factor (1 when not on sale).
    float Value(UpgradeKind kind) const;
    /// The value the next level would bring (the current one when there is none).
    float NextValue(UpgradeKind kind) const;
    /// Buys the next level of `kind` when the coin bank has its price: spends, saves, applies it
    /// to the level being played and raises `upgradesChanged`. False (and nothing changes)
    /// when it is not on sale, fully bought or too dear.
    bool Buy(UpgradeKind kind);

    /// Coins paid so far into the pad `key` ("<level template>/<pad>").
    int PadPaid(const std::string& key) const;
    void SetPadPaid(const std::string& key, int coins);

    /// Gives the level below `root` the effects of what is bought.
    void ApplyTo(kiln::SceneObject& root);

protected:
    void OnAwake() override;

private:
    struct Authored {
        kiln::Ref<kiln::Component> component;
        float value;
    };
    /// The authored value of `component`'s tuned field, taken from `now` the first time.
    float AuthoredValue(kiln::Component& component, float now);
    void Store();

    UpgradesRecord record;
    std::vector<Authored> authored;
    kiln::Ref<kiln::SceneObject> appliedTo;  ///< the level given the effects last
};
