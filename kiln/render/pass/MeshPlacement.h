#pragma once
/// Where and with which built mesh a `MeshRenderer` draws: shared by the mesh batches, the
/// outlines and the renderer's own answer to an outline. Inline, as the batches ask it of every
/// mesh every frame.

#include "kiln/core/Math.h"
#include "kiln/core/Transform.h"
#include "kiln/render/MeshKey.h"
#include "kiln/render/MeshRenderer.h"

#include <algorithm>

namespace kiln::pass {

/// Meshes whose shape (not only their extent) depends on the size are built per size.
inline bool BuiltPerSize(MeshKind k) {
    return k == MeshKind::Brick || k == MeshKind::Capsule;
}

inline MeshKey MeshKeyOf(const MeshRenderer& m) {
    MeshKey key{m.mesh, {0, 0, 0}};
    // Sizes closer than a thousandth of a unit share a mesh, so float noise can't split batches.
    if (BuiltPerSize(m.mesh)) key.size = glm::round(m.size * 1000.0f) / 1000.0f;
    return key;
}

inline Mat4 ModelMatrixOf(const MeshRenderer& m) {
    // The object's matrix times a translation to the centre (and a scale to the size), column
    // by column rather than as full matrix products: the same sums without the terms of zero.
    Mat4 model = m.GetTransform().LocalToWorld();
    const Vec3 c = m.center;
    model[3] = model[0] * c.x + model[1] * c.y + model[2] * c.z + model[3];
    if (!BuiltPerSize(m.mesh))
        for (int i = 0; i < 3; ++i) model[i] *= m.size[i];
    return model;
}

/// A mark fills most of the narrower side of a brick's top; unit meshes take a fixed share.
inline float MarkRadiusOf(const MeshRenderer& m) {
    if (!BuiltPerSize(m.mesh)) return 0.3f;
    return 0.34f * std::max(std::min(m.size.x, m.size.z), 0.01f);
}

/// How far in front of the camera a model's origin lies (more negative: farther).
inline float ViewDepth(const Mat4& view, const Mat4& model) {
    return (view * model[3]).z;
}

}  // namespace kiln::pass
