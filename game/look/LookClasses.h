#pragma once

namespace kiln {
class ClassRegistry;
}

/// Registers the presentation classes: settings, the character figure, stack feedback, hints.
void RegisterLookClasses(kiln::ClassRegistry& registry);
