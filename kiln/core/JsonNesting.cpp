/*
 * Scans raw JSON text without parsing it, to find where brackets nest too deeply and to turn a
 * byte offset into a line and column. Both are single passes that allocate nothing.
 */
#include "kiln/core/JsonNesting.h"

#include <algorithm>

namespace kiln {

std::optional<std::size_t> FindNestingBeyond(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character can't end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // The offset returned is that of the first bracket too deep: "[[[" with maxDepth 2
                // gives 2.
                if (++depth > maxDepth) return i;
                break;
            case ']':
            case '}':
                // A stray closing bracket is ignored; otherwise the unsigned depth would wrap
                // around to a huge value.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return std::nullopt;
}

TextPosition PositionOf(std::string_view text, std::size_t offset) {
    TextPosition p;
    std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            // Columns count bytes, so a two-byte UTF-8 character advances the column by two.
            ++p.column;
        }
    }
    return p;
}

}  // namespace kiln
