#pragma once

#include <algorithm>

#include <string>

#include "game/authoring/LevelCondition.h"
#include "game/customers/CustomerSpot.h"
#include "kiln/core/Ref.h"

/// `CustomersServed`: met once `quota` customers have been served at `spot` (their orders
/// filled, they leave the line with their box).
class CustomersServed : public LevelCondition {
    KILN_OBJECT(CustomersServed, LevelCondition)
public:
    kiln::Ref<CustomerSpot> spot;  ///< set by the author
    int quota = 3;  ///< customers to serve; at least 1

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    bool IsMet() const override { return Served() >= quota; }
    std::string Progress() const override;
    std::string Shortfall() const override;
    Tally Count() const override { return {std::min(Served(), quota), quota, "customers"}; }
    int Served() const;
};
