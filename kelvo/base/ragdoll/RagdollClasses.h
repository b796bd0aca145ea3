#pragma once

namespace kiln {
class ClassRegistry;
}

namespace Kelvo::Base {

/// Makes `RagdollController` known to content files, with its handlers "SetAsAnimated" and
/// "SetAsRagdoll".
void RegisterRagdollClasses(kiln::ClassRegistry& registry);

}  // namespace Kelvo::Base
