/*
 * Registers FingerEvents with the class registry and presents its fields by name to a visitor, the
 * base class's fields first.
 */
#include "kiln/input/InputClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"
#include "kiln/input/FingerEvents.h"

namespace kiln {

void FingerEvents::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("onFingerDown", onFingerDown);
    v.Field("onFingerUpdate", onFingerUpdate);
    v.Field("onFingerUp", onFingerUp);
    v.Field("ignoreStartedOverGui", ignoreStartedOverGui);
    v.Field("ignoreMouse", ignoreMouse);
}

// Until this has run, the given registry has no FingerEvents entry from here.
void RegisterInputClasses(ClassRegistry& registry) {
    registry.Register<FingerEvents>();
}

}  // namespace kiln
