/*
 * Registers the manager and collection classes, describes the collection's one content field and
 * binds the panel handlers.
 */
#include "kelvo/base/ui/UiClasses.h"

#include "kelvo/base/ui/UiElementsCollection.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

namespace Kelvo::Base {

void UiElementsCollection::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("panels", panels);
}

void RegisterUiClasses(kiln::ClassRegistry& registry) {
    registry.Register<UiManager>();
    registry.Register<UiElementsCollection>();
    // Bound under the base class's name; `Show` and `Hide` are virtual, so these member pointers
    // still reach a derived panel's override.
    registry.RegisterHandler(BasePanel::StaticClassName, "Show", &BasePanel::Show);
    registry.RegisterHandler(BasePanel::StaticClassName, "Hide", &BasePanel::Hide);
}

}  // namespace Kelvo::Base
