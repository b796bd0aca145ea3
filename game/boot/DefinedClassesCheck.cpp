/*
 * Compares the list of declared content classes with what a registry can make, and returns a
 * message for each gap.
 */
#include "game/boot/DefinedClasses.h"

#include "kiln/content/ClassRegistry.h"

#include "kiln/core/Format.h"

namespace game {

std::vector<std::string> UnregisteredClasses(const kiln::ClassRegistry& registry,
                                             std::span<const DefinedClass> defined) {
    std::vector<std::string> missing;
    for (const DefinedClass& c : defined) {
        if (c.name == "Transform") continue;
        // Being known isn't enough: a name registered as a Base kind can't be made, so it is
        // reported too.
        if (registry.Has(c.name) && registry.Kind(c.name) != kiln::ClassKind::Base) continue;
        missing.push_back(
            fmt::format("class {} ({}) is not registered with the content loader", c.name, c.file));
    }
    return missing;
}

}  // namespace game
