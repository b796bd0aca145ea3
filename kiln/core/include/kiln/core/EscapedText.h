#pragma once
/// Names from outside the program (file names, references in content) written into a log line:
/// a newline or another control character in a name would start a line of its own, so they are
/// written as escapes ("\n", "\t", "\x1b"), and a backslash as "\\" so the escapes can be told
/// from the name.

#include <string>
#include <string_view>

namespace kiln {

std::string EscapedText(std::string_view text);

}  // namespace kiln
