#include "kiln/ui/UiClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Disc.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/Text.h"

namespace kiln {

void RegisterUiClasses(ClassRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<RectLayout>();
    registry.Register<Text>();
    registry.Register<Image>();
    registry.Register<Button>();
    registry.Register<Disc>();
    registry.RegisterHandler(Button::StaticClassName, "Click", &Button::Click);
}

}  // namespace kiln
