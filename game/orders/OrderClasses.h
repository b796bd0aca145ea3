#pragma once

namespace kiln {
class ClassRegistry;
}

/// Order lists and request boards.
void RegisterOrderClasses(kiln::ClassRegistry& registry);
