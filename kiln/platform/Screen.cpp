/*
 * Holds the surface size at 1 pixel or more, so `Aspect` can't divide by zero, and raises
 * `version` only on a real change.
 */
#include "kiln/platform/Screen.h"

#include <algorithm>

namespace kiln {

float Screen::Aspect() const {
    return static_cast<float>(width) / static_cast<float>(height);
}

void Screen::SetSize(int widthPixels, int heightPixels) {
    int w = std::max(widthPixels, 1), h = std::max(heightPixels, 1);
    if (w == width && h == height) return;
    width = w;
    height = h;
    ++version;
}

}  // namespace kiln
