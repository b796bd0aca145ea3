#pragma once
/// Makes the input classes known to content files: FingerEvents (whose finger events authors
/// wire to handlers). Call at start-up, before content loads.

namespace kiln {

class ClassRegistry;

void RegisterInputClasses(ClassRegistry& registry);

}  // namespace kiln
