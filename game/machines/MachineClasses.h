#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the machine stacks, the machine marker and the producer known to content files
/// ("MachineInventory", "Machine", "Producer", "MachineConverterChop").
void RegisterMachineClasses(kiln::ClassRegistry& registry);
