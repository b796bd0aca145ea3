#pragma once
/// The JSON value types declared, for headers that only name them (see JsonValues.h).

#include <nlohmann/json_fwd.hpp>
