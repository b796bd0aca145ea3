#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kiln/content/EnumNames.h"
#include "kiln/core/Object.h"

/// What an upgrade changes. A carry limit is a count of bricks; the speeds are factors on the
/// authored speeds (1: as authored). `CustomerSpeed` is the pace of every customer spot: how
/// much sooner customers come, walk up and make room for the next (`CustomerSpot::SetPace`).
enum class UpgradeKind { CarryCapacity, WalkSpeed, ProducerSpeed, MachineSpeed, CustomerSpeed };

/// One level of an upgrade: what it costs and the value it brings.
struct UpgradeStep {
    int price = 0;  ///< coins; at least 1
    float value = 0;  ///< the limit or factor once bought; above the one before

    void Reflect(kiln::FieldVisitor& v);
};

/// One upgrade: its kind, the name a player reads, the value before any level is bought, and
/// its levels in the order they are bought.
struct UpgradeData {
    UpgradeKind kind = UpgradeKind::CarryCapacity;
    std::string name;
    float base = 1;  ///< the value with no level bought (a carry limit of bricks, or a factor)
    std::vector<UpgradeStep> steps;

    void Reflect(kiln::FieldVisitor& v);
};

/// `UpgradeCatalogue`: the upgrades on sale, their prices and effects ("data/Upgrades.json").
/// Each kind at most once. Without a catalogue (or without a kind in it) the game plays as
/// authored: carrying is unlimited and every speed is the level's own.
class UpgradeCatalogue : public kiln::Asset {
    KILN_OBJECT(UpgradeCatalogue, kiln::Asset)
public:
    std::vector<UpgradeData> upgrades;

    void Reflect(kiln::FieldVisitor& v) override;
    /// A kind listed twice, a row without a name or levels, a price below 1, a carry limit that
    /// is not a whole number of at least 1, a factor outside (0, 10], or a level whose value is
    /// not above the one before.
    std::string FieldProblem() const override;

    /// The row of `kind`, or nullptr.
    const UpgradeData* Find(UpgradeKind kind) const;
};

KILN_ENUM(UpgradeKind, "CarryCapacity", "WalkSpeed", "ProducerSpeed", "MachineSpeed", "CustomerSpeed")

/// The content name of `kind` ("CarryCapacity"), also its key in the save file.
inline std::string_view KindName(UpgradeKind kind) {
    return kiln::EnumNames<UpgradeKind>::names[static_cast<int>(kind)];
}
