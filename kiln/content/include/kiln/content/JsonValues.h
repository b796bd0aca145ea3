#pragma once
/// JSON values for code above kiln: nlohmann's `json`, in which save records convert
/// (`to_json` / `from_json`, see kiln/save/SaveFile.h), trace lines are written and a machine's
/// authored settings are read.
///
/// The game reaches the library through this header rather than including it itself
/// (docs/layers.txt); `JsonValuesFwd.h` declares the types for headers that only name them.

#include <nlohmann/json.hpp>
