#pragma once
/// Makes the UI canvas classes known to content files (Canvas, RectLayout, Text, Image, Button,
/// Disc) and the handler authors wire: "Button.Click". Call at start-up, before content loads.

namespace kiln {

class ClassRegistry;

void RegisterUiClasses(ClassRegistry& registry);

}  // namespace kiln
