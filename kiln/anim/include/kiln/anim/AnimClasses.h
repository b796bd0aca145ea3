#pragma once

namespace kiln {
class ClassRegistry;

/// Makes the animation classes known to content files ("Animator", "ParticleSystem").
void RegisterAnimClasses(ClassRegistry& registry);
}  // namespace kiln
