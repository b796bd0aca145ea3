#pragma once

#include <string>

#include "game/authoring/LevelCondition.h"
#include "game/construct/Construct.h"
#include "kiln/core/Ref.h"

/// `ConstructComplete`: met once every place of `construct`'s blueprint holds its brick.
class ConstructComplete : public LevelCondition {
    KILN_OBJECT(ConstructComplete, LevelCondition)
public:
    kiln::Ref<Construct> construct;  ///< set by the author

    void Reflect(kiln::FieldVisitor& v) override;

    bool IsMet() const override {
        const Construct* c = construct.Get();
        return c && c->IsComplete();
    }
    std::string Progress() const override;
    std::string Shortfall() const override;
    /// Places built of the blueprint's places.
    Tally Count() const override;
};
