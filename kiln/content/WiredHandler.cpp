/*
 * Assembles the description of a handler that content can call.
 */
#include "kiln/content/WiredHandler.h"

namespace kiln::detail {

// "int" and "float" give "(int, float)"; a count of 0 gives "()" and never reads `names`.
std::string JoinParameterNames(const char* const* names, std::size_t count) {
    std::string s = "(";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) s += ", ";
        s += names[i];
    }
    return s + ")";
}

// The strings are taken by value and moved into the record.
WiredHandler NewWiredHandler(std::string className, std::string method, std::string parameterText,
                             std::size_t parameterCount, std::type_index parameters) {
    WiredHandler h;
    h.className = std::move(className);
    h.method = std::move(method);
    h.parameterText = std::move(parameterText);
    h.parameterCount = parameterCount;
    h.parameters = parameters;
    return h;
}

}  // namespace kiln::detail
