/*
 * Builds one row per catalogue entry the first time the panel is enabled, and on later openings
 * only refreshes the rows. A row keeps just its kind and reads level, price and coins anew from
 * Upgrades and CoinBank at each Show, so nothing shown is stored twice. A buy button calls
 * Upgrades::Buy and then refreshes all rows. OnEnable and OnDisable work as a pair that stops the
 * game clock and sets it going again.
 */
#include "game/authoring/UpgradesPanel.h"

#include <cmath>

#include "game/authoring/CoinBank.h"
#include "game/authoring/Upgrades.h"
#include "game/ui/IngamePanel.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/ui/RectLayout.h"

namespace {

// Factors are shown as percentages, so 1.25 reads "125%".
std::string ValueText(UpgradeKind kind, float value) {
    if (kind == UpgradeKind::CarryCapacity) return fmt::format("{} bricks", static_cast<int>(value));
    return fmt::format("{:.0f}%", value * 100);
}

}  // namespace

void UpgradeRow::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("nameLabel", nameLabel);
    v.Field("levelLabel", levelLabel);
    v.Field("effectLabel", effectLabel);
    v.Field("priceLabel", priceLabel);
    v.Field("buyButton", buyButton);
}

void UpgradeRow::Show(UpgradeKind shown) {
    kind = shown;
    const Upgrades* upgrades = GetWorld().FindFirst<Upgrades>();
    const UpgradeData* offer = upgrades ? upgrades->Offer(kind) : nullptr;
    // With no offer the labels and the button stay as they were, though the kind has already been
    // changed.
    if (!offer) return;
    const int level = upgrades->LevelOf(kind);
    const std::optional<int> price = upgrades->NextPrice(kind);
    const CoinBank* bank = GetWorld().FindFirst<CoinBank>();
    if (kiln::Text* t = nameLabel.Get()) t->text = offer->name;
    if (kiln::Text* t = levelLabel.Get())
        t->text = fmt::format("level {}/{}", level, static_cast<int>(offer->steps.size()));
    // While a level is left to buy this shows the present value and the next, such as "100% >
    // 125%"; fully bought, it shows the present value alone.
    if (kiln::Text* t = effectLabel.Get())
        t->text = price ? fmt::format("{} > {}", ValueText(kind, upgrades->Value(kind)),
                                      ValueText(kind, upgrades->NextValue(kind)))
                        : ValueText(kind, upgrades->Value(kind));
    if (kiln::Text* t = priceLabel.Get()) t->text = price ? fmt::format("{} coins", *price) : "max";
    // The price is tested first because it is empty once everything is bought, and reading it then
    // would be undefined.
    if (kiln::Button* b = buyButton.Get()) b->interactable = price && bank && bank->Coins() >= *price;
}

void UpgradesPanel::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("rowTemplate", rowTemplate);
    v.Field("rowSpacing", rowSpacing);
    v.Field("closeButton", closeButton);
}

void UpgradesPanel::OnEnable() {
    BuildRows();
    Refresh();
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    // Only a panel opened over the in-game panel stops the clock. The `holding` check keeps a
    // second call from saving the stopped scale of 0 as the one to restore.
    if (ui && ui->GetCurrentPanelAs<IngamePanel>() && !holding) {
        kiln::Clock& clock = GetWorld().GetClock();
        heldTimeScale = clock.TimeScale();
        clock.SetTimeScale(0);
        holding = true;
    }
}

void UpgradesPanel::OnDisable() {
    if (!holding) return;
    // Puts back the scale found on opening rather than 1, so a game running at another speed keeps
    // it.
    GetWorld().GetClock().SetTimeScale(heldTimeScale);
    holding = false;
}

void UpgradesPanel::BuildRows() {
    if (built) return;
    // Set before the checks below, so a missing template is reported once and not at each opening.
    built = true;
    const UpgradeRow* fab = rowTemplate.Get();
    const Upgrades* upgrades = GetWorld().FindFirst<Upgrades>();
    const UpgradeCatalogue* catalogue = upgrades ? upgrades->catalogue.Get() : nullptr;
    if (!fab || !catalogue) {
        if (!fab) kiln::Log::Error("UpgradesPanel on '{}': no row template; nothing can be listed", Name());
        return;
    }
    kiln::Transform* parent = fab->GetTransform().Parent();
    const auto* layout = fab->GetComponent<kiln::RectLayout>();
    for (std::size_t i = 0; i < catalogue->upgrades.size(); ++i) {
        UpgradeRow& row = kiln::Instantiate(*fab, parent);
        // The copy is switched on explicitly, so the template itself may stay switched off in the
        // scene.
        row.Owner().SetActive(true);
        if (auto* rect = row.GetComponent<kiln::RectLayout>(); rect && layout)
            rect->SetAnchoredPosition(layout->anchoredPosition -
                                      kiln::Vec2(0, rowSpacing * static_cast<float>(i)));
        const UpgradeKind kind = catalogue->upgrades[i].kind;
        row.Show(kind);
        if (kiln::Button* buy = row.buyButton.Get())
            buy->onClick.AddListener(
                kiln::Delegate<void()>::Lambda(this, static_cast<std::uintptr_t>(i), [this, kind] {
                    if (Upgrades* u = GetWorld().FindFirst<Upgrades>()) u->Buy(kind);
                    // All rows are refreshed, since the coins spent on one upgrade may put the
                    // others out of reach.
                    Refresh();
                }));
        rows.emplace_back(&row);
    }
}

void UpgradesPanel::Refresh() {
    for (const auto& r : rows)
        if (UpgradeRow* row = r.Get()) row->Show(row->Kind());
}

// Returns the first match, and also nullptr before BuildRows has made any rows.
UpgradeRow* UpgradesPanel::RowOf(UpgradeKind kind) const {
    for (const auto& r : rows)
        if (UpgradeRow* row = r.Get(); row && row->Kind() == kind) return row;
    return nullptr;
}

void UpgradesPanel::Close() {
    if (Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance()) ui->HideOverlay(this);
}

void OpenUpgrades::Open() {
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    if (!ui) return;
    ui->ShowOverlay<UpgradesPanel>();
    ui->PushOverlayToFront<UpgradesPanel>();
}
