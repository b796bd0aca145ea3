#pragma once
/// `KILN_ENUM`: the names content files use for an enum's values. Kept apart from Fields.h so
/// that a header declaring an authored enum does not pull in the whole field machinery.

#include <string_view>

namespace kiln {

/// Names of an enum's values, in value order starting at 0; see `KILN_ENUM`.
template <class E>
struct EnumNames;

}  // namespace kiln

/// Declares the names content files use for an enum's values (values must run 0, 1, 2, ...):
/// `KILN_ENUM(Game::InventoryType, "Input", "Output")`, written outside every namespace and
/// naming the enum with its namespaces (messages show the last part, "InventoryType").
#define KILN_ENUM(Enum, ...)                                       \
    template <>                                                    \
    struct kiln::EnumNames<Enum> {                                 \
        static constexpr const char* typeName = #Enum;             \
        static constexpr std::string_view names[] = {__VA_ARGS__}; \
    };
