#pragma once
/// Makes the motion classes known to content files: PlayerMovement, AgentMovement and
/// TriggerSensor, with the handlers authors may wire ("TriggerSensor.Clear", "AgentMovement.Stop").

namespace kiln {

class ClassRegistry;

void RegisterMotionClasses(ClassRegistry& registry);

}  // namespace kiln
