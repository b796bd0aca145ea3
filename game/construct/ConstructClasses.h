#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the construct, its blueprint and its stack known to content files ("Construct",
/// "ConstructBlueprint", "ConstructInventory").
void RegisterConstructClasses(kiln::ClassRegistry& registry);
