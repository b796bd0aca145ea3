/*
 * Joins file, path and message with colons, omitting an empty path.
 */
#include "kiln/content/ContentError.h"

namespace kiln {

std::string ContentError::Text() const {
    std::string s = file;
    if (!path.empty()) s += ": " + path;
    return s + ": " + message;
}

}  // namespace kiln
