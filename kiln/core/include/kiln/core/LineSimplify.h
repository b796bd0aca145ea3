#pragma once

#include "kiln/core/Math.h"

#include <vector>

namespace kiln {

/// The points of the polyline `points` that the Ramer–Douglas–Peucker method keeps: the first
/// and the last always, and in between each point that lies farther than `tolerance` from the
/// segment between the points kept around it. Order is kept; a `tolerance` of 0 or less drops
/// only points that lie exactly on the line.
std::vector<Vec2> SimplifyLine(const std::vector<Vec2>& points, float tolerance);

}  // namespace kiln
