/*
 * Lists the two fields of SegmentPositioner after those of its base class and registers the
 * component, so that content can set them.
 */
#include "kelvo/runner/RunnerClasses.h"

#include "kelvo/runner/SegmentPositioner.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

namespace Kelvo::Runner {

void SegmentPositioner::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("position", position);
    v.Field("x", x);
}

void RegisterRunnerClasses(kiln::ClassRegistry& registry) {
    registry.Register<SegmentPositioner>();
}

}  // namespace Kelvo::Runner
