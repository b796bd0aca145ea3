/*
 * Turns boxes and box casts into single debug lines. The public DrawBox overloads build a
 * DebugBox, which holds the centre and four rotated front corners, and pass it to the private
 * overload that draws its edges. DrawBoxCastBox builds one box at each end of the sweep and joins
 * matching corners. Every segment goes through Line, the one place that touches the World.
 */
#include "kelvo/base/debug/DebugHelper.h"

#include "kiln/core/World.h"
#include "kiln/render/DebugLines.h"

namespace Kelvo::Base {
namespace {

// Without a current World the line is dropped silently, so drawing is allowed at any time.
void Line(kiln::Vec3 from, kiln::Vec3 to, kiln::Color color, float duration, bool depthTest) {
    if (kiln::World* world = kiln::World::Current())
        world->Service<kiln::DebugLines>().DrawLine(from, to, color, duration, depthTest);
}

}  // namespace

DebugHelper::DebugBox::DebugBox(kiln::Vec3 o, kiln::Vec3 h) : DebugBox(o, h, kiln::QuatIdentity) {}

// Only front corners are stored, since a box is symmetric about its centre: with half extents (1,
// 2, 3) and no rotation, front top left is (-1, 2, -3) and back bottom right is its negation (1,
// -2, 3). Rotating about zero keeps that true.
DebugHelper::DebugBox::DebugBox(kiln::Vec3 o, kiln::Vec3 h, kiln::Quat orientation)
    : localFrontTopLeft(RotatePointAroundPivot({-h.x, h.y, -h.z}, kiln::Vec3(0), orientation)),
      localFrontTopRight(RotatePointAroundPivot({h.x, h.y, -h.z}, kiln::Vec3(0), orientation)),
      localFrontBottomLeft(RotatePointAroundPivot({-h.x, -h.y, -h.z}, kiln::Vec3(0), orientation)),
      localFrontBottomRight(RotatePointAroundPivot({h.x, -h.y, -h.z}, kiln::Vec3(0), orientation)),
      origin(o) {}

// Turns accumulate, as each call rotates the corners already stored: two turns of 45 degrees about
// one axis make 90.
void DebugHelper::DebugBox::Rotate(kiln::Quat orientation) {
    // About the origin: the local corners are relative to it already.
    localFrontTopLeft = RotatePointAroundPivot(localFrontTopLeft, kiln::Vec3(0), orientation);
    localFrontTopRight = RotatePointAroundPivot(localFrontTopRight, kiln::Vec3(0), orientation);
    localFrontBottomLeft = RotatePointAroundPivot(localFrontBottomLeft, kiln::Vec3(0), orientation);
    localFrontBottomRight = RotatePointAroundPivot(localFrontBottomRight, kiln::Vec3(0), orientation);
}

void DebugHelper::DrawBox(const Box& box, kiln::Color color, float duration, bool depthTest) {
    DrawBox(DebugBox(box.center, box.halfExtents, box.rotation), color, duration, depthTest);
}

void DebugHelper::DrawBox(kiln::Vec3 origin, kiln::Vec3 halfExtents, kiln::Quat orientation,
                          kiln::Color color, float duration, bool depthTest) {
    DrawBox(DebugBox(origin, halfExtents, orientation), color, duration, depthTest);
}

void DebugHelper::DrawBox(const DebugBox& b, kiln::Color color, float duration, bool depthTest) {
    auto line = [&](kiln::Vec3 from, kiln::Vec3 to) { Line(from, to, color, duration, depthTest); };
    line(b.FrontTopLeft(), b.FrontTopRight());
    line(b.FrontTopRight(), b.FrontBottomRight());
    line(b.FrontBottomRight(), b.FrontBottomLeft());
    line(b.FrontBottomLeft(), b.FrontTopLeft());

    line(b.BackTopLeft(), b.BackTopRight());
    line(b.BackTopRight(), b.BackBottomRight());
    line(b.BackBottomRight(), b.BackBottomLeft());
    line(b.BackBottomLeft(), b.BackTopLeft());

    // These four edges pair corners of the same name; the header's negations swap left with right
    // and top with bottom to make the names match.
    line(b.FrontTopLeft(), b.BackTopLeft());
    line(b.FrontTopRight(), b.BackTopRight());
    line(b.FrontBottomRight(), b.BackBottomRight());
    line(b.FrontBottomLeft(), b.BackBottomLeft());
}

void DebugHelper::DrawBoxCastBox(kiln::Vec3 origin, kiln::Vec3 halfExtents, kiln::Quat orientation,
                                 kiln::Vec3 direction, float distance, kiln::Color color) {
    DebugBox start(origin, halfExtents, orientation);
    // The end box keeps the start's extents and orientation, so the joining lines all run parallel
    // to the cast.
    DebugBox end(CastCenterOnCollision(origin, direction, distance), halfExtents, orientation);
    auto join = [&](kiln::Vec3 from, kiln::Vec3 to) { Line(from, to, color, 0, true); };
    join(start.FrontTopLeft(), end.FrontTopLeft());
    join(start.FrontTopRight(), end.FrontTopRight());
    join(start.FrontBottomLeft(), end.FrontBottomLeft());
    join(start.FrontBottomRight(), end.FrontBottomRight());
    join(start.BackTopLeft(), end.BackTopLeft());
    join(start.BackTopRight(), end.BackTopRight());
    join(start.BackBottomLeft(), end.BackBottomLeft());
    join(start.BackBottomRight(), end.BackBottomRight());
    DrawBox(start, color, 0, false);
    DrawBox(end, color, 0, false);
}

kiln::Vec3 DebugHelper::CastCenterOnCollision(kiln::Vec3 origin, kiln::Vec3 direction,
                                              float hitInfoDistance) {
    float length = glm::length(direction);
    // The length check avoids dividing by zero. For direction (0, 0, 2) and distance 5 the unit is
    // (0, 0, 1), which moves the centre by (0, 0, 5); a negative distance moves it backwards.
    kiln::Vec3 unit = length > 1e-5f ? direction / length : kiln::Vec3(0);
    return origin + unit * hitInfoDistance;
}

// The offset from the pivot is rotated and then added back, so the pivot itself stays in place.
kiln::Vec3 DebugHelper::RotatePointAroundPivot(kiln::Vec3 point, kiln::Vec3 pivot, kiln::Quat rotation) {
    return pivot + rotation * (point - pivot);
}

}  // namespace Kelvo::Base
