#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the brick and the brick catalogue known to content files ("Brick", "BrickDB").
void RegisterBrickClasses(kiln::ClassRegistry& registry);
