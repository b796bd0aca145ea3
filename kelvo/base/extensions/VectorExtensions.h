#pragma once

#include <cmath>

#include "kiln/core/Math.h"

namespace Kelvo::Base {

/// Component swaps and ground-plane conversions of vectors.
struct VectorExtensions {
    /// Length of (x, y); z is ignored.
    static float MagnitudeXY(kiln::Vec3 vector) {
        return std::sqrt(vector.x * vector.x + vector.y * vector.y);
    }
    static kiln::Vec2 WithX(kiln::Vec2 vector2, float value) { return {value, vector2.y}; }
    static kiln::Vec2 WithY(kiln::Vec2 vector2, float value) { return {vector2.x, value}; }
    static kiln::Vec3 WithX(kiln::Vec3 vector3, float value) { return {value, vector3.y, vector3.z}; }
    static kiln::Vec3 WithY(kiln::Vec3 vector3, float value) { return {vector3.x, value, vector3.z}; }
    static kiln::Vec3 WithZ(kiln::Vec3 vector3, float value) { return {vector3.x, vector3.y, value}; }
    /// (x, z): the ground-plane part.
    static kiln::Vec2 Vector2XZ(kiln::Vec3 vector3) { return {vector3.x, vector3.z}; }
    /// A 2D vector laid on the ground plane at height `y`: (v.x, y, v.y).
    static kiln::Vec3 Vector3XZ(kiln::Vec2 vector2, float y) { return {vector2.x, y, vector2.y}; }
};

}  // namespace Kelvo::Base
