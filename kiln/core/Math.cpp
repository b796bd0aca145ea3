#include "kiln/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace kiln {

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return QuatIdentity;
    return glm::angleAxis(Radians(degrees), axis / len);
}

Quat Euler(Vec3 d) {
    // z first, then x, then y: the later rotations multiply from the left.
    return AngleAxis(d.y, Axis::Up) * AngleAxis(d.x, Axis::Right) * AngleAxis(d.z, Axis::Forward);
}

static float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

Vec3 EulerAngles(Quat q) {
    // With R = Ry * Rx * Rz the matrix entries give: m[2][1] (row 1, col 2) = -sin(x), and so on.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float sinX = -m[2][1];
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold all of the turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(Degrees(x)), Wrap360(Degrees(y)), Wrap360(Degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-12f) return QuatIdentity;
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward is parallel to up: any right vector perpendicular to forward will do.
        r = glm::cross(std::abs(f.x) < 0.9f ? Axis::Right : Axis::Forward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: images of +x, +y, +z
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(Quat a, Quat b) {
    float d = std::min(std::abs(glm::dot(Normalize(a), Normalize(b))), 1.0f);
    return Degrees(2.0f * std::acos(d));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    // Already there (most calls: a turn ends long before the move it goes with): the angle
    // would come out exactly 0, so the answer is `to` without working it out.
    if (from == to && glm::dot(from, from) == 1.0f) return to;
    float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-6f) return to;
    // slerp takes the shortest arc already.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance) {
    Vec3 d = to - from;
    float dist = glm::length(d);
    if (dist <= maxDistance || dist == 0.0f) return to;
    return from + d / dist * maxDistance;
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-12f || lt < 1e-12f) return QuatIdentity;
    Vec3 a = from / lf, b = to / lt;
    float c = glm::dot(a, b);
    if (c < -0.999999f) {
        // Opposite directions: half a turn about any axis perpendicular to `a`.
        Vec3 axis = glm::cross(std::abs(a.x) < 0.9f ? Axis::Right : Axis::Up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    Vec3 axis = glm::cross(a, b);
    return glm::normalize(Quat(1.0f + c, axis.x, axis.y, axis.z));
}

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace kiln
