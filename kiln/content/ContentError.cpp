#include "kiln/content/ContentError.h"

#include "kiln/core/EscapedText.h"

namespace kiln {

std::string ContentError::Text() const {
    // The file's name comes from the folder's listing or from a reference: a newline in it
    // must not make a log line of its own.
    std::string s = EscapedText(file);
    if (!path.empty()) s += ": " + path;
    return s + ": " + message;
}

}  // namespace kiln
