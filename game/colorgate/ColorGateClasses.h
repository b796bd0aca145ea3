#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the colour gate known to content files ("MachineColor"). Apart from the other machines
/// because it acts on the player, which itself knows the machine stacks.
void RegisterColorGateClasses(kiln::ClassRegistry& registry);
