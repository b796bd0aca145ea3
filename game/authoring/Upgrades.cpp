/*
 * Turns the saved count of levels bought into prices and effects, and writes the record back
 * whenever it changes. OnAwake loads the record; LevelOf reads it against the catalogue, and
 * NextPrice, Value and NextValue build on that level. Buy takes the coins, raises the level,
 * stores it and runs ApplyTo again on the level object it was last given. ApplyTo computes from
 * remembered authored values, so it can run any number of times. Pad payments share the record but
 * have no part in prices or effects.
 */
#include "game/authoring/Upgrades.h"

#include <algorithm>
#include <cmath>

#include "game/authoring/CoinBank.h"
#include "game/customers/CustomerSpot.h"
#include "game/machines/MachineConverter.h"
#include "game/machines/Producer.h"
#include "game/player/Player.h"
#include "game/spine/RunStart.h"
#include "game/spine/SaveGameManager.h"
#include "game/trace/TraceEvent.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

void Upgrades::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("catalogue", catalogue);
    v.Field("upgradesChanged", upgradesChanged);
}

void Upgrades::OnAwake() {
    if (RunStart::Of(GetWorld()).LeavesSaveAlone()) return;
    if (SaveGameManager* save = SaveGameManager::Instance())
        record = save->Load(UpgradesRecord::Key, UpgradesRecord{});
    // Levels beyond what the catalogue sells now (a shorter list since) count as its last.
    for (auto& [name, level] : record.levels)
        for (const UpgradeData& row : catalogue ? catalogue->upgrades : std::vector<UpgradeData>{})
            if (KindName(row.kind) == name && level > static_cast<int>(row.steps.size())) {
                kiln::Log::Warning("Upgrades: {} level {} saved, but only {} are sold; it counts as {}", name,
                                   level, row.steps.size(), row.steps.size());
                level = static_cast<int>(row.steps.size());
            }
    std::string owned;
    for (const auto& [name, level] : record.levels)
        if (level > 0) owned += fmt::format("{}{} {}", owned.empty() ? "" : ", ", name, level);
    kiln::Log::Info("Upgrades: {}", owned.empty() ? "none bought" : owned);
}

const UpgradeData* Upgrades::Offer(UpgradeKind kind) const {
    const UpgradeCatalogue* c = catalogue.Get();
    return c ? c->Find(kind) : nullptr;
}

int Upgrades::LevelOf(UpgradeKind kind) const {
    const UpgradeData* row = Offer(kind);
    if (!row) return 0;
    auto it = record.levels.find(std::string(KindName(kind)));
    // The clamp keeps the result between 0 and the number of steps, which the callers rely on when
    // they index steps.
    return it == record.levels.end() ? 0 : std::clamp(it->second, 0, static_cast<int>(row->steps.size()));
}

std::optional<int> Upgrades::NextPrice(UpgradeKind kind) const {
    const UpgradeData* row = Offer(kind);
    const int level = LevelOf(kind);
    if (!row || level >= static_cast<int>(row->steps.size())) return std::nullopt;
    // The level is a count of steps bought, so it is also the index of the next one: at level 1 of
    // 3 this reads steps[1], and at level 3 there is no price.
    return row->steps[static_cast<std::size_t>(level)].price;
}

float Upgrades::Value(UpgradeKind kind) const {
    const UpgradeData* row = Offer(kind);
    // With nothing on sale the factors are 1, which changes nothing, and the carry limit is -1,
    // which ApplyTo does not pass on.
    if (!row) return kind == UpgradeKind::CarryCapacity ? -1.0f : 1.0f;
    const int level = LevelOf(kind);
    // Level 0 has no step of its own and uses base; level 2 uses steps[1].
    return level == 0 ? row->base : row->steps[static_cast<std::size_t>(level - 1)].value;
}

float Upgrades::NextValue(UpgradeKind kind) const {
    const UpgradeData* row = Offer(kind);
    const int level = LevelOf(kind);
    if (!row || level >= static_cast<int>(row->steps.size())) return Value(kind);
    return row->steps[static_cast<std::size_t>(level)].value;
}

bool Upgrades::Buy(UpgradeKind kind) {
    const std::optional<int> price = NextPrice(kind);
    CoinBank* bank = GetWorld().FindFirst<CoinBank>();
    // Spend comes last so that coins are taken only when there is something to buy. A price also
    // means the kind is on sale, so Offer(kind) is not null further down.
    if (!price || !bank || !bank->Spend(*price)) return false;
    const int level = LevelOf(kind) + 1;
    record.levels[std::string(KindName(kind))] = level;
    Store();
    kiln::Log::Info("Upgrades: bought {} level {} for {} coins ({} left)", Offer(kind)->name, level, *price,
                    bank->Coins());
    if (TraceEvent e{GetWorld(), "upgrade_bought"})
        e.Set("upgrade", KindName(kind)).Set("level", level).Set("price", *price).Set("coins", bank->Coins());
    // The record must already hold the new level here, because ApplyTo reads it through Value.
    // Listeners come after, so they see both the new level and its effects.
    if (kiln::SceneObject* played = appliedTo.Get()) ApplyTo(*played);
    upgradesChanged.Invoke();
    return true;
}

int Upgrades::PadPaid(const std::string& key) const {
    auto it = record.pads.find(key);
    return it == record.pads.end() ? 0 : it->second;
}

void Upgrades::SetPadPaid(const std::string& key, int coins) {
    record.pads[key] = std::max(0, coins);
    Store();
}

// Keeps one value per component, so it suits components with a single tuned field. The first call
// must come before that field is changed, since `now` is then taken as authored. Entries whose
// component is gone are dropped first.
float Upgrades::AuthoredValue(kiln::Component& component, float now) {
    std::erase_if(authored, [](const Authored& a) { return !a.component; });
    for (const Authored& a : authored)
        if (a.component.Get() == &component) return a.value;
    authored.push_back({kiln::Ref<kiln::Component>(&component), now});
    return now;
}

// Also remembers root, so that Buy knows which level to update. Speeds start from the authored
// value each time: a walk speed of 4 with factor 1.5 gives 6, and a later factor of 2 gives 8, not
// 12.
void Upgrades::ApplyTo(kiln::SceneObject& root) {
    appliedTo = kiln::Ref<kiln::SceneObject>(&root);
    const float limit = Value(UpgradeKind::CarryCapacity);
    const float walk = Value(UpgradeKind::WalkSpeed);
    const float make = Value(UpgradeKind::ProducerSpeed);
    const float work = Value(UpgradeKind::MachineSpeed);
    for (Player* player : root.GetComponentsInChildren<Player>(true)) {
        // Without the Offer check, a catalogue that does not sell the carry limit would replace
        // the authored maximum with -1.
        if (PlayerInventory* inv = player->GetInventory(); inv && Offer(UpgradeKind::CarryCapacity))
            inv->SetMax(static_cast<int>(limit));
        if (PlayerCharacter* character = player->Character())
            character->speed = AuthoredValue(*character, character->speed) * walk;
    }
    // Durations are divided, as a higher speed means less time: 3 seconds at factor 2 become 1.5.
    for (Producer* producer : root.GetComponentsInChildren<Producer>(true))
        producer->duration = AuthoredValue(*producer, producer->duration) / make;
    for (MachineConverter* machine : root.GetComponentsInChildren<MachineConverter>(true))
        machine->workDuration = AuthoredValue(*machine, machine->workDuration) / work;
    const float customers = Value(UpgradeKind::CustomerSpeed);
    for (CustomerSpot* spot : root.GetComponentsInChildren<CustomerSpot>(true)) spot->SetPace(customers);
}

// Without a save manager the change lives only in this object's record.
void Upgrades::Store() {
    if (SaveGameManager* save = SaveGameManager::Instance()) {
        save->Save(UpgradesRecord::Key, record);
        save->WriteAtFrameEnd();
    }
}
