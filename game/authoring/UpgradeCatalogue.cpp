/*
 * Loads the upgrade rows and checks that they make sense as a price list. FieldProblem walks the
 * rows in order and reports the first fault with its path, using ValueProblem for the range each
 * kind allows. Find then relies on each kind being listed once.
 */
#include "game/authoring/UpgradeCatalogue.h"

#include <cmath>

#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"

void UpgradeStep::Reflect(kiln::FieldVisitor& v) {
    v.Field("price", price);
    v.Field("value", value);
}

void UpgradeData::Reflect(kiln::FieldVisitor& v) {
    v.Field("kind", kind);
    v.Field("name", name);
    v.Field("base", base);
    v.Field("steps", steps);
}

void UpgradeCatalogue::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("upgrades", upgrades);
}

namespace {

// Returns the tail of a sentence that the caller completes with "it", or empty text when the value
// fits. NaN and infinity go first, so the range tests below see finite numbers.
std::string ValueProblem(UpgradeKind kind, float value) {
    if (!std::isfinite(value)) return "is not a number";
    if (kind == UpgradeKind::CarryCapacity) {
        // The value is a float, so whole bricks are checked with floor: 12 passes, 12.5 is
        // refused.
        if (value < 1 || value != std::floor(value) || value > 10000)
            return "is not a whole number of bricks from 1 to 10000";
    } else if (!(value > 0) || value > 10) {
        return "is not a speed factor above 0 and at most 10";
    }
    return {};
}

}  // namespace

std::string UpgradeCatalogue::FieldProblem() const {
    for (std::size_t i = 0; i < upgrades.size(); ++i) {
        const UpgradeData& row = upgrades[i];
        const std::string at = fmt::format("upgrades[{}]", i);
        // Looks back at earlier rows only, so a repeated kind is reported on the later row and
        // names the first.
        for (std::size_t j = 0; j < i; ++j)
            if (upgrades[j].kind == row.kind)
                return fmt::format("field '{}.kind' is '{}', listed already as upgrades[{}]: each kind once",
                                   at, KindName(row.kind), j);
        if (row.name.empty())
            return fmt::format("field '{}.name' is empty: name the upgrade for the player", at);
        if (std::string p = ValueProblem(row.kind, row.base); !p.empty())
            return fmt::format("field '{}.base' is {}: it {}", at, row.base, p);
        if (row.steps.empty())
            return fmt::format("field '{}.steps' is empty: an upgrade has a level to buy", at);
        // Each step must beat the one before, and the first must beat the base: base 10 with steps
        // 15, 20 passes, while 15, 15 fails at steps[1].
        float before = row.base;
        for (std::size_t k = 0; k < row.steps.size(); ++k) {
            const UpgradeStep& step = row.steps[k];
            if (step.price < 1)
                return fmt::format("field '{}.steps[{}].price' is {}: a price is 1 coin or more", at, k,
                                   step.price);
            if (std::string p = ValueProblem(row.kind, step.value); !p.empty())
                return fmt::format("field '{}.steps[{}].value' is {}: it {}", at, k, step.value, p);
            if (!(step.value > before))
                return fmt::format(
                    "field '{}.steps[{}].value' is {}: a level must bring more than the {} before it", at, k,
                    step.value, before);
            before = step.value;
        }
    }
    return {};
}

// The pointer leads into the upgrades vector, so it holds only while that vector is unchanged.
const UpgradeData* UpgradeCatalogue::Find(UpgradeKind kind) const {
    for (const UpgradeData& row : upgrades)
        if (row.kind == kind) return &row;
    return nullptr;
}
