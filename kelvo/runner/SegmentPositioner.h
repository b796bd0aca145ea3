#pragma once

#include "kiln/core/Component.h"

namespace Kelvo::Runner {

/// `SegmentPositioner`: two tuning numbers that level content of a runner game reads to place
/// a segment; it does nothing by itself.
class SegmentPositioner : public kiln::Component {
    KILN_OBJECT(SegmentPositioner, kiln::Component)
public:
    float position = 0;
    float x = 0;

    void Reflect(kiln::FieldVisitor& v) override;
};

}  // namespace Kelvo::Runner
