#pragma once
/// Readable names of C++ classes, for log lines ("Panel of type Kelvo::Base::Foo ...") and for
/// objects made on demand (a lazy single component's object is named after its class).

#include <string>
#include <typeinfo>

namespace Kelvo::Base {

/// The class's name with its namespaces, as written in code ("Kelvo::Base::UiManager").
std::string FullTypeName(const std::type_info& type);

/// The class's name without namespaces or enclosing classes ("UiManager").
std::string ShortTypeName(const std::type_info& type);

}  // namespace Kelvo::Base
