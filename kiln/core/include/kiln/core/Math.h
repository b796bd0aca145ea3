#pragma once
/// Vector types and the coordinate conventions the whole game assumes, kept in one place:
/// y up, x right, z forward, left-handed (a camera looking along +z sees +x on its right).
/// Angles are degrees at the API. Euler angles apply z, then x, then y. A look rotation turns
/// +z onto the forward direction. Rotating a vector by a quaternion is the usual Hamilton
/// product, so a positive turn about +y takes +z towards +x (clockwise seen from above).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kiln {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, each channel 0..1 (may exceed 1 for bright colours).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
}  // namespace Axis

inline const Quat QuatIdentity{1, 0, 0, 0};

/// `v` on the ground plane: its height dropped.
inline Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

/// Rotation of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
Quat AngleAxis(float degrees, Vec3 axis);

/// Rotation from Euler angles in degrees: about z first, then x, then y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}

/// Euler angles in degrees (each in [0, 360)) that give `q` back through `Euler`.
Vec3 EulerAngles(Quat q);

/// Rotation whose +z points along `forward` and whose +y is as close to `up` as it can be.
/// A zero `forward` gives identity; `forward` parallel to `up` picks another up.
Quat LookRotation(Vec3 forward, Vec3 up = Axis::Up);

/// Angle between two rotations in degrees, 0..180.
float AngleBetween(Quat a, Quat b);

/// Turns `from` toward `to` by at most `maxDegrees` along the shortest arc.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

/// Moves `from` toward `to` by at most `maxDistance`; lands exactly on `to` within one step.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance);

/// Rotation that turns direction `from` onto direction `to`.
Quat FromToRotation(Vec3 from, Vec3 to);

/// The rotation matrix of `q` combined with translation and scale (scale applied first).
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

/// `Vec3(m * Vec4(point, 1))` to the bit: the same products summed in the same order, read
/// from `m` where it lies instead of from a copy, and no fourth row.
inline Vec3 TransformedPoint(const Mat4& m, Vec3 point) {
    return Vec3((m[0] * point.x + m[1] * point.y) + (m[2] * point.z + m[3] * 1.0f));
}

/// `glm::normalize(q)` to the bit. A rotation already of length 1 to the last bit (identity,
/// and most products of two such) would be divided by 1: it is returned as it is.
inline Quat Normalize(Quat q) {
    return glm::dot(q, q) == 1.0f ? q : glm::normalize(q);
}

/// `glm::inverse(q)` to the bit: the conjugate, divided by the squared length unless that is 1.
inline Quat Inverse(Quat q) {
    return glm::dot(q, q) == 1.0f ? glm::conjugate(q) : glm::inverse(q);
}

inline float Radians(float degrees) {
    return glm::radians(degrees);
}
inline float Degrees(float radians) {
    return glm::degrees(radians);
}

}  // namespace kiln
