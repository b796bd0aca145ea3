/*
 * Lists the fields of the image, disc and text classes for the visitor and registers the UI's
 * concrete classes. An override visits its base's fields first, so the shared graphic fields
 * precede its own.
 */
#include "kiln/ui/UiClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Disc.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/Text.h"

namespace kiln {

void Image::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("sprite", sprite);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
}

void Disc::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("radius", radius);
    v.Field("thickness", thickness);
}

void Text::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
}

// `Graphic` is absent because it is abstract; its fields are reached through `Super::Reflect` of
// the classes derived from it.
void RegisterUiClasses(ClassRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<RectLayout>();
    registry.Register<Text>();
    registry.Register<Image>();
    registry.Register<Button>();
    registry.Register<Disc>();
    // Ties the name "Click" to the method, so the two must be kept in step when either is renamed.
    registry.RegisterHandler(Button::StaticClassName, "Click", &Button::Click);
}

}  // namespace kiln
