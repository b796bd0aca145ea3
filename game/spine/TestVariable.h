#pragma once

#include "kiln/content/Fields.h"

namespace Kelvo::Base {

/// A development override of a tuning value: `use` and `value` are authored, but the game
/// never applies it (`GetTestValue` leaves its argument as it is).
template <class T>
struct TestVariable {
    bool use = false;
    T value{};

    void GetTestValue(T& val) const { (void)val; }

    void Reflect(kiln::FieldVisitor& v) {
        v.Field("use", use);
        v.Field("value", value);
    }
};

}  // namespace Kelvo::Base
