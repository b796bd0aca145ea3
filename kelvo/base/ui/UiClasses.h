#pragma once

namespace kiln {
class ClassRegistry;
}

namespace Kelvo::Base {

/// Makes the UI manager and the panel collection known to content files, with the panels'
/// "Show" and "Hide" handlers.
void RegisterUiClasses(kiln::ClassRegistry& registry);

}  // namespace Kelvo::Base
