#pragma once

#include <concepts>
#include <type_traits>

namespace Kelvo::Events {

/// Marker base of every event that travels on the central bus. Events are small copyable
/// values: raising copies them, and handlers get a reference to the copy being delivered.
struct IEvent {};

template <class T>
concept EventType = std::derived_from<T, IEvent> && std::copy_constructible<T>;

}  // namespace Kelvo::Events
