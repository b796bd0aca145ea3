/*
 * Registers the concrete motion classes, and two of their methods as handlers, with the class
 * registry.
 */
#include "kiln/motion/MotionClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/motion/AgentMovement.h"
#include "kiln/motion/PlayerMovement.h"
#include "kiln/motion/TriggerSensor.h"

namespace kiln {

void RegisterMotionClasses(ClassRegistry& registry) {
    registry.Register<PlayerMovement>();
    registry.Register<AgentMovement>();
    registry.Register<TriggerSensor>();
    // Content refers to handlers by these strings, so renaming a method must leave them alone.
    registry.RegisterHandler("TriggerSensor", "Clear", &TriggerSensor::Clear);
    registry.RegisterHandler("AgentMovement", "Stop", &AgentMovement::Stop);
}

}  // namespace kiln
