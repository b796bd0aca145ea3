#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the machine stacks, the machine marker, the producer and the converters known to
/// content files ("MachineInventory", "Machine", "Producer", "MachineConverterChop",
/// "MachineConverterFlat", "MachineConverterSpecial", "MachineSpecialInInventory").
void RegisterMachineClasses(kiln::ClassRegistry& registry);
