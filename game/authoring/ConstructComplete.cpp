/*
 * Turns the state of a construct's blueprint into a level condition's count and texts. Both the
 * construct and its blueprint may be unset, so each method checks for them before reading places
 * or names.
 */
#include "game/authoring/ConstructComplete.h"

#include "kiln/content/Fields.h"

#include "kiln/core/Format.h"

void ConstructComplete::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("construct", construct);
}

LevelCondition::Tally ConstructComplete::Count() const {
    const Construct* c = construct.Get();
    const ConstructBlueprint* plan = c ? c->blueprint.Get() : nullptr;
    // With no blueprint to count, the whole construct is the unit, giving 0 or 1 of 1, so the
    // total is not 0.
    if (!plan) return {IsMet() ? 1 : 0, 1, "constructs"};
    int built = 0;
    for (const BlueprintBrick& place : plan->Places()) built += place.occupied ? 1 : 0;
    return {built, static_cast<int>(plan->Count()), "bricks"};
}

std::string ConstructComplete::Shortfall() const {
    const Construct* c = construct.Get();
    // Progress handles a null construct, so the name below is read only from one that exists.
    if (!c || !c->blueprint.Get()) return Progress();
    const Tally t = Count();
    return fmt::format("{} of {} bricks built into '{}'", t.done, t.total, c->Name());
}

std::string ConstructComplete::Progress() const {
    const Construct* c = construct.Get();
    if (!c) return "no construct";
    return fmt::format("'{}' {}", c->Name(), c->IsComplete() ? "complete" : "being built");
}
