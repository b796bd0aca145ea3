#pragma once

#include <vector>

#include "game/authoring/UpgradeCatalogue.h"
#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Text.h"

/// `UpgradeRow`: one line of the upgrades panel, made from the panel's row template: the
/// upgrade's name, the level owned, what the next level brings and its price on the buy button.
class UpgradeRow : public kiln::Component {
    KILN_OBJECT(UpgradeRow, kiln::Component)
public:
    kiln::Ref<kiln::Text> nameLabel, levelLabel, effectLabel, priceLabel;
    kiln::Ref<kiln::Button> buyButton;

    void Reflect(kiln::FieldVisitor& v) override;

    UpgradeKind Kind() const { return kind; }
    /// Shows `kind` as it stands now (bought levels, price, whether the coins reach it).
    void Show(UpgradeKind shown);

private:
    UpgradeKind kind = UpgradeKind::CarryCapacity;
};

/// `UpgradesPanel`: the overlay that sells upgrades, opened between levels from the done panel
/// and during a level from the in-game panel (`OpenUpgrades`). It lists every upgrade of the
/// catalogue with its level and price, one row copied from `rowTemplate` per upgrade, each
/// `rowSpacing` canvas units below the one before; a row's buy button buys the next level.
/// `Close` (wired to its close button) hides it. Opened during a level, it holds the game
/// still (the clock's time scale at 0) until it is closed, so a timed level loses no time.
class UpgradesPanel : public Kelvo::Base::BasePanel {
    KILN_OBJECT(UpgradesPanel, Kelvo::Base::BasePanel)
public:
    kiln::Ref<UpgradeRow> rowTemplate;
    float rowSpacing = 190;
    kiln::Ref<kiln::Button> closeButton;

    void Reflect(kiln::FieldVisitor& v) override;

    void Close();
    /// The row of `kind`, or nullptr when it is not on sale.
    UpgradeRow* RowOf(UpgradeKind kind) const;
    /// Shows every row as it stands now.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildRows();

    std::vector<kiln::Ref<UpgradeRow>> rows;
    bool built = false;
    bool holding = false;  ///< the game is held still while this is shown
    float heldTimeScale = 1;
};

/// `OpenUpgrades`: a button's handler that shows the upgrades panel in front of everything.
class OpenUpgrades : public kiln::Component {
    KILN_OBJECT(OpenUpgrades, kiln::Component)
public:
    void Open();
};
