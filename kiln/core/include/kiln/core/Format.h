#pragma once
/// Text formatting for code above kiln: fmt's `fmt::format`, the formatting `Log` uses.
///
/// The game, kelvo and the app reach the library through this header rather than including it
/// themselves, so kiln decides which fmt headers they parse (docs/layers.txt).

#include <fmt/format.h>
