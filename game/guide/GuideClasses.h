#pragma once

namespace kiln {
class ClassRegistry;
}

/// Registers the guide's components (`GuideOverlay`, `Tutorial`).
void RegisterGuideClasses(kiln::ClassRegistry& registry);
