#include "kiln/anim/AnimClasses.h"

#include "kiln/anim/Animator.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/content/ClassRegistry.h"

namespace kiln {

void RegisterAnimClasses(ClassRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<ParticleSystem>();
}

}  // namespace kiln
