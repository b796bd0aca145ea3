/*
 * Checks generated meshes by their geometry instead of stored vertex lists: winding and normals,
 * outer extents, and the number of studs on a brick. Each test gets its MeshData from BuildMesh
 * with a MeshKey, and the extent checks reduce the positions to a box through BoundsOf. The tests
 * share no state.
 */
#include "kiln/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kiln {
namespace {

// Starts inside out, so the first position replaces both corners; a mesh without positions leaves
// lo above hi.
struct Bounds {
    Vec3 lo{1e30f}, hi{-1e30f};
};
Bounds BoundsOf(const MeshData& m) {
    Bounds b;
    for (Vec3 p : m.positions) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

TEST(MeshBuilder, EveryMeshIsWoundForCullingWithUnitNormals) {
    const MeshKey keys[] = {{MeshKind::Box, {}},
                            {MeshKind::Ground, {}},
                            {MeshKind::Plane, {}},
                            {MeshKind::Cylinder, {}},
                            {MeshKind::Sphere, {}},
                            {MeshKind::Capsule, {0.8f, 2, 0.8f}},
                            {MeshKind::Brick, {1, 0.4f, 1}},
                            {MeshKind::Brick, {1.5f, 1.2f, 0.5f}}};
    for (const MeshKey& key : keys) {
        SCOPED_TRACE(static_cast<int>(key.kind));
        MeshData m = BuildMesh(key);
        // An empty mesh would pass the loops below with nothing checked, and a stray index or a
        // shorter normal list would make them read past the end, so these stop the test.
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        for (Vec3 n : m.normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
        int wrong = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                 c = m.positions[m.indices[i + 2]];
            // The summed corner normals give the outward side of the face; their length doesn't
            // matter, as only the sign of the dot product is used. A product of 0 counts as wrong,
            // so a triangle without area fails too.
            Vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            // Seen from outside, counter-clockwise on the screen: the cross product points in.
            wrong += glm::dot(glm::cross(b - a, c - a), n) >= 0;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MeshBuilder, UnitMeshesFillTheUnitBox) {
    for (MeshKind kind : {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere}) {
        Bounds b = BoundsOf(BuildMesh({kind, {}}));
        EXPECT_NEAR(b.lo.y, -0.5f, 1e-5f);
        EXPECT_NEAR(b.hi.y, 0.5f, 1e-5f);
        EXPECT_NEAR(b.hi.x, 0.5f, 1e-5f);
    }
    Bounds ground = BoundsOf(BuildMesh({MeshKind::Ground, {}}));
    EXPECT_FLOAT_EQ(ground.hi.y, 0);  // its top is the object's origin
    EXPECT_FLOAT_EQ(ground.lo.y, -1);
}

TEST(MeshBuilder, BrickStudsFollowTheBoxSize) {
    struct Case {
        Vec3 size;
        int studsX, studsZ;
    };
    // The cases fit two studs per unit, rounded to nearest, with at least one: 1.4 × 2 = 2.8 and
    // 1.6 × 2 = 3.2 both give 3, while 0.2 × 2 = 0.4 still gives 1.
    const Case cases[] = {{{1, 0.4f, 1}, 2, 2},
                          {{0.5f, 0.4f, 1}, 1, 2},
                          {{2, 0.4f, 0.5f}, 4, 1},
                          {{0.2f, 0.4f, 0.2f}, 1, 1},
                          {{1.4f, 0.2f, 1.6f}, 3, 3}};
    for (const Case& c : cases) {
        auto [nx, nz] = BrickStuds(c.size);
        EXPECT_EQ(nx, c.studsX);
        EXPECT_EQ(nz, c.studsZ);
        MeshData m = BuildMesh({MeshKind::Brick, c.size});
        Bounds b = BoundsOf(m);
        // The box is the collider's; only studs stand above it.
        EXPECT_NEAR(b.lo.x, -c.size.x / 2, 1e-5f);
        EXPECT_NEAR(b.hi.z, c.size.z / 2, 1e-5f);
        EXPECT_NEAR(b.lo.y, -c.size.y / 2, 1e-5f);
        EXPECT_GT(b.hi.y, c.size.y / 2);
        // The height test leaves out the box's own top face, the normal test any vertex that
        // doesn't face up. A 2 × 2 brick must give 4 × 11 = 44.
        int studTops = 0;
        for (std::size_t i = 0; i < m.positions.size(); ++i)
            studTops += m.positions[i].y > c.size.y / 2 + 1e-5f && m.normals[i].y > 0.99f;
        // Each stud's top is a fan of a centre and its rim points.
        const int perStudTop = 11;
        EXPECT_EQ(studTops, nx * nz * perStudTop);
    }
}

}  // namespace
}  // namespace kiln
