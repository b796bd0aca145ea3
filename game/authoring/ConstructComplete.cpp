#include "game/authoring/ConstructComplete.h"

#include "kiln/content/Fields.h"

#include "kiln/core/Format.h"

void ConstructComplete::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("construct", construct);
}

std::string ConstructComplete::Shortfall() const {
    const Construct* c = construct.Get();
    const ConstructBlueprint* plan = c ? c->blueprint.Get() : nullptr;
    if (!plan) return Progress();
    int built = 0;
    for (const BlueprintBrick& place : plan->Places()) built += place.occupied ? 1 : 0;
    return fmt::format("{} of {} bricks built into '{}'", built, plan->Count(), c->Name());
}

std::string ConstructComplete::Progress() const {
    const Construct* c = construct.Get();
    if (!c) return "no construct";
    return fmt::format("'{}' {}", c->Name(), c->IsComplete() ? "complete" : "being built");
}
