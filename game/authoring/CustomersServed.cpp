/*
 * Reports how many customers a spot has served against a quota, reading the spot's own counter
 * each time and keeping no count here.
 */
#include "game/authoring/CustomersServed.h"

#include "kiln/content/Fields.h"

#include "kiln/core/Format.h"

#include <algorithm>

void CustomersServed::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("spot", spot);
    v.Field("quota", quota);
}

std::string CustomersServed::FieldProblem() const {
    if (quota < 1) return fmt::format("field 'quota' is {}: a quota is at least 1 customer", quota);
    return {};
}

int CustomersServed::Served() const {
    const CustomerSpot* s = spot.Get();
    // An unset spot counts as 0, which never meets a quota of 1 or more.
    return s ? s->ServedCustomers() : 0;
}

std::string CustomersServed::Shortfall() const {
    // Capped for show: 5 served with a quota of 3 reads "3 of 3".
    return fmt::format("{} of {} customers served", std::min(Served(), quota), quota);
}

std::string CustomersServed::Progress() const {
    const CustomerSpot* s = spot.Get();
    return fmt::format("{}/{} customers served at '{}'", std::min(Served(), quota), quota,
                       s ? s->Name() : "no spot");
}
