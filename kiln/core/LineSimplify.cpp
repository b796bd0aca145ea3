#include "kiln/core/LineSimplify.h"

#include <utility>

namespace kiln {

namespace {

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared <= 0) return glm::length(p - a);
    float t = glm::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

}  // namespace

std::vector<Vec2> SimplifyLine(const std::vector<Vec2>& points, float tolerance) {
    if (points.size() < 3) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    // Spans still to split, as (first, last) index pairs; a stack in place of recursion so a
    // long line can't run out of call stack.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        auto [first, last] = spans.back();
        spans.pop_back();
        float farthest = 0;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            float d = DistanceToSegment(points[i], points[first], points[last]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (at == first || farthest <= tolerance) continue;
        keep[at] = true;
        spans.push_back({first, at});
        spans.push_back({at, last});
    }
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i]) kept.push_back(points[i]);
    return kept;
}

}  // namespace kiln
