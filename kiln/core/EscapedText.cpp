/*
 * Rewrites text so that control characters and backslashes show as visible escapes and the result
 * fits on one line.
 */
#include "kiln/core/EscapedText.h"

#include <fmt/format.h>

namespace kiln {

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // As a signed char, bytes from 0x80 up would compare below 0x20; unsigned, UTF-8 passes
        // through.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (u < 0x20 || u == 0x7f)
                    out += fmt::format("\\x{:02x}", u);
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace kiln
