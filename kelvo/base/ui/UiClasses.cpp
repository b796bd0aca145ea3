#include "kelvo/base/ui/UiClasses.h"

#include "kelvo/base/ui/UiElementsCollection.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/ClassRegistry.h"

namespace Kelvo::Base {

void RegisterUiClasses(kiln::ClassRegistry& registry) {
    registry.Register<UiManager>();
    registry.Register<UiElementsCollection>();
    registry.RegisterHandler(BasePanel::StaticClassName, "Show", &BasePanel::Show);
    registry.RegisterHandler(BasePanel::StaticClassName, "Hide", &BasePanel::Hide);
}

}  // namespace Kelvo::Base
