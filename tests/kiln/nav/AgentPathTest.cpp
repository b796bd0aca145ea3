// Agents walking the navigation mesh a surface builds from the colliders below it.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../physics/PhysicsFixture.h"
#include "kiln/motion/AgentMovement.h"
#include "kiln/nav/NavMeshBakes.h"
#include "kiln/nav/NavMeshSurface.h"
#include "kiln/nav/NavObstacle.h"

namespace kiln::test {
namespace {

class AgentOnMesh : public PhysicsFixture {
protected:
    AgentOnMesh() {
        level = &Object("Level");
        Box(Object("Ground", {0, -0.25f, 0}, level), {24, 0.5f, 24});
        SceneObject& wall = Object("Machine", {0, 0, 0}, level);
        wall.AddComponent<NavObstacle>();
        Box(Object("Body", {0, 0.8f, 0}, &wall), {1.6f, 1.6f, 6});
        Box(Object("Trigger", {0, 0.5f, -6}, level), {4, 1, 4}, true);  // triggers are no ground
        walker = &Object("Customer", {-5, 0, 0}, level);
        auto& capsule = walker->AddComponent<CapsuleCollider>();
        capsule.SetCenter({0, 1, 0});
        Kinematic(*walker);
        agent = &walker->AddComponent<AgentMovement>();
        agent->Arrived().AddListener(
            Delegate<void()>::Lambda(static_cast<const void*>(nullptr), 1, [this] { ++arrivals; }));
        surface = &level->AddComponent<NavMeshSurface>();
        StepPhysics(3);
    }
    /// Steps until it arrives; false after `limit` steps. Records how close it came to the wall.
    bool Walk(int limit = 1500) {
        for (int i = 0; i < limit && arrivals == 0; ++i) {
            StepPhysics();
            Vec3 p = walker->GetTransform().Position();
            if (std::abs(p.z) < 3) closestToWall = std::min(closestToWall, std::abs(p.x) - 0.8f);
        }
        return arrivals > 0;
    }
    SceneObject* level = nullptr;
    SceneObject* walker = nullptr;
    AgentMovement* agent = nullptr;
    NavMeshSurface* surface = nullptr;
    int arrivals = 0;
    float closestToWall = 100;
};

TEST_F(AgentOnMesh, TheSurfaceTakesGroundAndMarkedObstaclesOnly) {
    NavMeshInput input = surface->CollectInput();
    EXPECT_EQ(input.solids.size(), 1u);  // the ground; not the trigger, not the agent on its body
    EXPECT_EQ(input.obstacles.size(), 1u);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(capture.Contains("navigation mesh built in"));
}

TEST_F(AgentOnMesh, ABakedMeshIsLoadedUntilWhatItWasBuiltFromChanges) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("h35-navbake-" + std::to_string(::getpid()));
    NavMeshBakes& bakes = NavMeshBakes::Of(world);
    bakes.Use(folder, NavMeshBakes::Mode::Write);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(surface->MeshWasBaked());
    const std::uint64_t key = NavMeshBakes::Key(surface->CollectInput(), surface->settings);
    ASSERT_TRUE(std::filesystem::exists(bakes.FileOf(key)));
    const NavPath built = surface->Mesh()->FindPath({-5, 0, 0}, {5, 0, 0});

    bakes.Use(folder, NavMeshBakes::Mode::Read);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(surface->MeshWasBaked());
    EXPECT_TRUE(capture.Contains("navigation mesh loaded from"));
    const NavPath loaded = surface->Mesh()->FindPath({-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(loaded.corners, built.corners);

    // A damaged file is said and the mesh built as if there were none.
    {
        std::fstream file(bakes.FileOf(key), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-10, std::ios::end);
        file.put('\x5a');
    }
    capture.Clear();
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(surface->MeshWasBaked());
    EXPECT_TRUE(capture.Contains("checksum does not match"));

    // The level changed: another key, no file, built as it starts and said so.
    level->GetTransform().SetPosition({0, 0, 1});
    capture.Clear();
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(surface->MeshWasBaked());
    EXPECT_TRUE(capture.Contains("no baked navigation mesh"));
    std::filesystem::remove_all(folder);
}

TEST_F(AgentOnMesh, WalksAroundAnObstacleCornerToCorner) {
    ASSERT_TRUE(surface->BuildNavMesh());
    agent->SetDestination({5, 0, 0});
    EXPECT_GE(agent->Corners().size(), 2u);
    ASSERT_TRUE(Walk());
    Vec3 p = walker->GetTransform().Position();
    EXPECT_NEAR(p.x, 5, 0.05f);
    EXPECT_NEAR(p.z, 0, 0.05f);
    // Its centre keeps about the radius (0.5) off the wall, short of a sampling cell.
    EXPECT_GT(closestToWall, 0.3f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 0);
}

TEST_F(AgentOnMesh, AnUnreachableDestinationWalksToTheNearestPointWithOneWarning) {
    ASSERT_TRUE(surface->BuildNavMesh());
    agent->SetDestination({0, 0.5f, 1});  // inside the machine
    EXPECT_EQ(capture.Count(LogLevel::Warning, "AgentMovement on 'Level/Customer': destination"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "can't be reached"), 1);
    ASSERT_TRUE(Walk());
    Vec3 p = walker->GetTransform().Position();
    EXPECT_NEAR(p.x, -1.3f, 0.3f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 1);
}

TEST_F(AgentOnMesh, WithoutABuiltMeshItWalksStraight) {
    agent->SetDestination({-5, 0, 8});
    ASSERT_EQ(agent->Corners().size(), 1u);
    ASSERT_TRUE(Walk());
    EXPECT_NEAR(walker->GetTransform().Position().z, 8, 0.01f);
}

TEST_F(AgentOnMesh, TheMeshGoesWithItsSurface) {
    ASSERT_TRUE(surface->BuildNavMesh());
    Destroy(surface);
    RunFrames(1);
    agent->SetDestination({5, 0, 0});
    EXPECT_EQ(agent->Corners().size(), 1u);  // straight again: no mesh is left
}

}  // namespace
}  // namespace kiln::test
