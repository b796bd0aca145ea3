#pragma once
/// A check of JSON text before it is parsed: nlohmann's parser itself keeps its own stack, but
/// printing, copying and walking a value recurse once per level, so a value nested thousands
/// deep must be refused before it becomes a value.

#include <cstddef>
#include <optional>
#include <string_view>

namespace kiln {

/// A place in a text, both counted from 1.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

/// The byte offset of the first '[' or '{' that opens level `maxDepth + 1`, or nullopt when
/// the text nests no deeper than `maxDepth`. Brackets inside strings don't count; the text
/// need not be valid JSON (the parser reports that).
std::optional<std::size_t> FindNestingBeyond(std::string_view text, std::size_t maxDepth);

/// The line and column of byte `offset` in `text`.
TextPosition PositionOf(std::string_view text, std::size_t offset);

}  // namespace kiln
