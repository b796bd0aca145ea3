#pragma once
/// The search result of a single component's or global asset's first `Instance` read: the
/// first one found, with the error lines every such search writes.

#include "kiln/core/Log.h"

#include <vector>

namespace Kelvo::Base {

/// None (and "Can't find any instance of singleton") when `found` is empty; otherwise its first
/// entry, after listing them all when there are several.
template <class T>
T* FirstFoundSingleton(const std::vector<T*>& found) {
    if (found.empty()) {
        kiln::Log::Error("Can't find any instance of singleton");
        return nullptr;
    }
    if (found.size() > 1) {
        kiln::Log::Error("There are more than one instances of singleton: ");
        for (std::size_t i = 0; i < found.size(); ++i)
            kiln::Log::Error("Instance {}  name: {}", i + 1, found[i]->Name());
    }
    return found.front();
}

}  // namespace Kelvo::Base
