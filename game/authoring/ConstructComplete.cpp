/*
 * Describes the construct's state in words, with a text of its own for an unset reference, for
 * which IsMet stays false.
 */
#include "game/authoring/ConstructComplete.h"

#include "kiln/content/Fields.h"

#include "kiln/core/Format.h"

void ConstructComplete::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("construct", construct);
}

std::string ConstructComplete::Progress() const {
    const Construct* c = construct.Get();
    if (!c) return "no construct";
    return fmt::format("'{}' {}", c->Name(), c->IsComplete() ? "complete" : "being built");
}
