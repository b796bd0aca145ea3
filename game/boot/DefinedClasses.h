#pragma once
/// The content classes the code defines, and the start-up check that content can name them
/// all. The list is read from the sources at build time (every `KILN_OBJECT` declaration of
/// kiln/, kelvo/ and game/), so a class whose registration was forgotten shows up at start-up
/// rather than as an "unknown component class" in some level later.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiln {
class ClassRegistry;
}

namespace game {

struct DefinedClass {
    std::string_view name;  ///< the class's content name
    std::string_view file;  ///< where it is declared, from the repository root
};

/// Every concrete content class declared in the code, in file order.
std::span<const DefinedClass> DefinedClasses();

/// One line for each class in `defined` that `registry` cannot make, naming the class and its
/// file; empty when content can name every one. The Transform is left out: every object has
/// one, set through the object's "transform".
std::vector<std::string> UnregisteredClasses(const kiln::ClassRegistry& registry,
                                             std::span<const DefinedClass> defined = DefinedClasses());

}  // namespace game
