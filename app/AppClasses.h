#pragma once
/// Everything the app registers and sets up before the first scene loads.

#include <string>
#include <string_view>

namespace kiln {
class ClassRegistry;
class World;
}  // namespace kiln

namespace brickworks {

/// The scene the game starts in.
inline constexpr std::string_view FirstScene = "Sample";

struct AppSettings {
    std::string saveDir;  ///< empty: the user data folder
};

/// Registers every content class of every module.
void RegisterAppClasses(kiln::ClassRegistry& registry);
/// Hands the settings to the modules that need them.
void ApplySettings(kiln::World& world, const AppSettings& settings);
/// Whether this build can open a window.
bool WindowAvailable();

}  // namespace brickworks
