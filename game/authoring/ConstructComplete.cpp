#include "game/authoring/ConstructComplete.h"

#include "kiln/core/Format.h"

std::string ConstructComplete::Progress() const {
    const Construct* c = construct.Get();
    if (!c) return "no construct";
    return fmt::format("'{}' {}", c->Name(), c->IsComplete() ? "complete" : "being built");
}
