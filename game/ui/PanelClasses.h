#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the game's four panels known to content files.
void RegisterPanelClasses(kiln::ClassRegistry& registry);
