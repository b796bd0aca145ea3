/*
 * Converts a box collider into a world-space Box. The centre goes through the full transform,
 * while the size takes only the scale, because Box holds its rotation separately.
 */
#include "kelvo/base/physics/BoxColliderExtensions.h"

#include "kiln/core/Transform.h"
#include "kiln/physics/BoxCollider.h"

namespace Kelvo::Base {

Box BoxColliderExtensions::GetWorldBox(const kiln::BoxCollider& collider) {
    const kiln::Transform& t = collider.GetTransform();
    kiln::Vec3 scale = t.LossyScale();
    kiln::Vec3 size = collider.Size();
    kiln::Vec3 half{size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f};
    return Box(t.TransformPoint(collider.Center()), half, t.Rotation());
}

}  // namespace Kelvo::Base
