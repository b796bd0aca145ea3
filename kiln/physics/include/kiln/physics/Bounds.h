#pragma once
/// `Bounds`: an axis-aligned box in world space given by its centre and its extents (half its
/// size along each axis), as colliders report where they are.

#include <algorithm>

#include "kiln/core/Math.h"

namespace kiln {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }

    /// Closed test: a point on the surface is inside.
    bool Contains(Vec3 p) const {
        Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    /// Closed test: boxes that share a face intersect.
    bool Intersects(const Bounds& o) const {
        Vec3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y && a.z <= d.z && c.z <= b.z;
    }
    /// Grows to take in `o` as well.
    void Encapsulate(const Bounds& o) {
        Vec3 lo = glm::min(Min(), o.Min()), hi = glm::max(Max(), o.Max());
        *this = FromMinMax(lo, hi);
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace kiln
