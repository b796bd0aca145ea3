#pragma once

namespace kiln {
class ClassRegistry;
}

/// Registers the classes of the auto-player's planner that levels use (the hired helper).
void RegisterAutoplayClasses(kiln::ClassRegistry& registry);
