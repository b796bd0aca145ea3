#pragma once
/// Everything the app registers and sets up before the first scene loads.

#include <string>
#include <string_view>

namespace kiln {
class ClassRegistry;
class World;
}  // namespace kiln

namespace brickworks {

/// Registers every content class of every module.
void RegisterAppClasses(kiln::ClassRegistry& registry);

}  // namespace brickworks
