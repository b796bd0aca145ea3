// Navigation meshes built from boxes, and the paths found on them.

#include <gtest/gtest.h>

#include <cmath>

#include "kiln/nav/NavMesh.h"
#include "kiln/nav/NavMeshBakes.h"

namespace kiln {
namespace {

NavBox WorldBox(Vec3 center, Vec3 size) {
    return NavMeshInput::Box(center, size, [](Vec3 p) { return p; });
}

/// 24 × 24 ground with its top at y = 0, and a 6 × 1.6 × 1.6 obstacle across x = 0.
NavMeshInput GroundWithWall() {
    NavMeshInput input;
    input.solids.push_back(WorldBox({0, -0.25f, 0}, {24, 0.5f, 24}));
    input.obstacles.push_back(WorldBox({0, 0.8f, 0}, {1.6f, 1.6f, 6}));
    return input;
}

std::unique_ptr<NavMesh> Build(const NavMeshInput& input) {
    std::string error;
    auto mesh = NavMesh::Build(input, NavMeshSettings{}, error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

float PathLength(Vec3 from, const std::vector<Vec3>& corners) {
    float total = 0;
    for (Vec3 c : corners) {
        total += std::hypot(c.x - from.x, c.z - from.z);
        from = c;
    }
    return total;
}

/// Whether the straight leg a→b passes within `clearance` of the box |x| ≤ hx, |z| ≤ hz
/// (sampled finely along the leg).
bool LegTouches(Vec3 a, Vec3 b, float hx, float hz, float clearance) {
    for (int i = 0; i <= 200; ++i) {
        Vec3 p = a + (b - a) * (i / 200.0f);
        if (std::abs(p.x) < hx + clearance && std::abs(p.z) < hz + clearance) return true;
    }
    return false;
}

TEST(NavMesh, PathsGoAroundAnObstacleKeepingTheAgentRadius) {
    auto mesh = Build(GroundWithWall());
    ASSERT_TRUE(mesh);
    const Vec3 from{-5, 0, 0}, to{5, 0, 0};
    NavPath path = mesh->FindPath(from, to);
    ASSERT_EQ(path.result, NavPath::Result::Complete);
    ASSERT_GE(path.corners.size(), 2u) << "it must turn to get round";
    EXPECT_NEAR(path.corners.back().x, 5, 1e-4f);
    EXPECT_NEAR(path.corners.back().z, 0, 1e-4f);
    // Round the 3-unit half-length of the wall and back: well over the straight 10 units.
    EXPECT_GT(PathLength(from, path.corners), 12.5f);
    Vec3 a = from;
    for (Vec3 c : path.corners) {
        // The radius is 0.5; the grid may cut a cell's width into it.
        EXPECT_FALSE(LegTouches(a, c, 0.8f, 3, 0.3f)) << "leg to " << c.x << ", " << c.z;
        a = c;
    }
}

TEST(NavMesh, OpenGroundGivesTheStraightLine) {
    auto mesh = Build(GroundWithWall());
    ASSERT_TRUE(mesh);
    NavPath path = mesh->FindPath({-5, 0, -8}, {5, 0, -8});
    ASSERT_EQ(path.result, NavPath::Result::Complete);
    ASSERT_EQ(path.corners.size(), 1u);
    EXPECT_NEAR(path.corners[0].x, 5, 1e-4f);
    EXPECT_NEAR(path.corners[0].z, -8, 1e-4f);
}

struct UnreachableCase {
    const char* name;
    Vec3 to;
    Vec3 nearest;  ///< where the walk should end instead
    float within;  ///< how close to `nearest`, across
};

class Unreachable : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(Unreachable, EndsAtTheNearestReachablePoint) {
    const UnreachableCase& c = GetParam();
    NavMeshInput input = GroundWithWall();
    // An island not joined to the ground, its top at 3 (over the agent's climb of 0.4).
    input.solids.push_back(WorldBox({8, 1.5f, 8}, {4, 3, 4}));
    auto mesh = Build(input);
    ASSERT_TRUE(mesh);
    NavPath path = mesh->FindPath({-5, 0, 0}, c.to);
    ASSERT_EQ(path.result, NavPath::Result::Partial);
    ASSERT_FALSE(path.corners.empty());
    Vec3 end = path.corners.back();
    EXPECT_LT(std::hypot(end.x - c.nearest.x, end.z - c.nearest.z), c.within) << end.x << ", " << end.z;
}

INSTANTIATE_TEST_SUITE_P(Cases, Unreachable,
                         ::testing::Values(
                             // Inside the wall: out to its near side, the radius away (0.8 + 0.5).
                             UnreachableCase{"InsideAnObstacle", {-0.2f, 0.5f, 0}, {-1.3f, 0, 0}, 0.35f},
                             // Beyond the ground's edge at x = 12: the edge less the radius.
                             UnreachableCase{"OffTheGround", {20, 0, -8}, {11.5f, 0, -8}, 0.35f},
                             // On top of the island (2 units from centre to edge): the walk ends on the
                             // ground beside it, its corner the radius and a little more away.
                             UnreachableCase{"OnGroundNotJoined", {8, 3, 8}, {8, 0, 8}, 3.6f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(NavMesh, StartOffTheMeshGivesNoPath) {
    auto mesh = Build(GroundWithWall());
    ASSERT_TRUE(mesh);
    NavPath path = mesh->FindPath({40, 0, 40}, {0, 0, -8});
    EXPECT_EQ(path.result, NavPath::Result::OffMesh);
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavMesh, NoGroundIsAnError) {
    std::string error;
    EXPECT_EQ(NavMesh::Build(NavMeshInput{}, NavMeshSettings{}, error), nullptr);
    EXPECT_NE(error.find("no ground"), std::string::npos) << error;

    // Ground covered by an obstacle leaves nothing to walk on.
    NavMeshInput covered;
    covered.solids.push_back(WorldBox({0, -0.25f, 0}, {4, 0.5f, 4}));
    covered.obstacles.push_back(WorldBox({0, 0.5f, 0}, {5, 1, 5}));
    error.clear();
    EXPECT_EQ(NavMesh::Build(covered, NavMeshSettings{}, error), nullptr);
    EXPECT_NE(error.find("walkable"), std::string::npos) << error;
}

TEST(NavMeshBakes, AFileGivesBackItsMeshOnlyWhole) {
    std::string error;
    std::optional<NavMeshData> data = NavMesh::BuildData(GroundWithWall(), NavMeshSettings{}, error);
    ASSERT_TRUE(data) << error;
    const std::uint64_t key = NavMeshBakes::Key(GroundWithWall(), NavMeshSettings{});
    const std::vector<unsigned char> bytes = NavMeshBakes::FileBytes(key, *data);
    const std::string file(bytes.begin(), bytes.end());

    std::optional<NavMeshData> back = NavMeshBakes::FromFileBytes(file, key, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->tile, data->tile);
    ASSERT_TRUE(NavMesh::FromData(*back, NavMeshSettings{}, error)) << error;

    struct Case {
        std::string name, bytes, said;
        std::uint64_t key;
    };
    std::string flipped = file;
    flipped[flipped.size() / 2] ^= 0x10;
    const Case cases[] = {
        {"cut short", file.substr(0, file.size() - 4), "cut short", key},
        {"a byte changed", flipped, "checksum", key},
        {"another level's", file, "holds the mesh of key", key + 1},
        {"not a bake", "{\"asset\": 1}", "not a baked navigation mesh", key},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(NavMeshBakes::FromFileBytes(c.bytes, c.key, error)) << c.name;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    }
    // Detour reads a tile where its header says: one whose size disagrees is refused.
    NavMeshData cut = *data;
    cut.tile.resize(cut.tile.size() - 8);
    EXPECT_FALSE(NavMesh::FromData(cut, NavMeshSettings{}, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(NavMeshBakes, TheKeyFollowsEveryBoxAndSetting) {
    const NavMeshInput input = GroundWithWall();
    const std::uint64_t key = NavMeshBakes::Key(input, NavMeshSettings{});
    EXPECT_EQ(key, NavMeshBakes::Key(GroundWithWall(), NavMeshSettings{}));
    NavMeshInput moved = input;
    moved.obstacles[0][3].x += 0.001f;
    EXPECT_NE(key, NavMeshBakes::Key(moved, NavMeshSettings{}));
    NavMeshInput swapped;
    swapped.solids = input.obstacles;
    swapped.obstacles = input.solids;
    EXPECT_NE(key, NavMeshBakes::Key(swapped, NavMeshSettings{}));
    NavMeshSettings wider;
    wider.agentRadius = 0.6f;
    EXPECT_NE(key, NavMeshBakes::Key(input, wider));
}

}  // namespace
}  // namespace kiln
