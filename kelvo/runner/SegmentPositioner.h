#pragma once

#include "kiln/content/Fields.h"
#include "kiln/core/Component.h"

namespace Kelvo::Runner {

/// `SegmentPositioner`: two tuning numbers that level content of a runner game reads to place
/// a segment; it does nothing by itself.
class SegmentPositioner : public kiln::Component {
    KILN_OBJECT(SegmentPositioner, kiln::Component)
public:
    float position = 0;
    float x = 0;

    void Reflect(kiln::FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("position", position);
        v.Field("x", x);
    }
};

}  // namespace Kelvo::Runner
