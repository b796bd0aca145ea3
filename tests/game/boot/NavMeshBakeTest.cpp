// The shipped levels load their navigation meshes baked with the content, and each baked mesh
// is, byte for byte, the mesh a build from the level as it is now would give.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/boot/HeadlessLevel.h"
#include "game/level/Level.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/nav/NavMeshBakes.h"
#include "kiln/nav/NavMeshSurface.h"

namespace {

namespace fs = std::filesystem;

// Boots each level in turn and compares two meshes made from the same collected input and
// settings: the one loaded from the bakes and one built on the spot.
TEST(ShippedLevels, LoadTheirNavigationMeshesBakedAsABuildWouldMakeThem) {
    const char* content = std::getenv("BRICKWORKS_CONTENT");
    ASSERT_NE(content, nullptr) << "BRICKWORKS_CONTENT names the content folder";
    game::BootOptions boot;
    // The process id keeps test processes running side by side out of each other's save folder.
    boot.saveDir = fs::temp_directory_path() / ("navmesh-bake-test-" + std::to_string(::getpid()));
    int surfaces = 0;
    // The level count is only known from a running level, so the loop starts with a limit of 1 and
    // the first pass raises it: with 11 levels, levelNr then goes on to 11.
    for (int levelNr = 1, levels = 1; levelNr <= levels; ++levelNr) {
        SCOPED_TRACE("level " + std::to_string(levelNr));
        game::HeadlessLevel run(content, levelNr, boot);
        ASSERT_TRUE(run.Booted());
        ASSERT_TRUE(run.RunUntilBuilt(600));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(run.RunFrame());
        levels = run.LevelCount();
        auto* surface = run.CurrentLevel()->Owner().GetComponent<kiln::NavMeshSurface>();
        if (!surface) continue;
        ++surfaces;
        ASSERT_NE(surface->Mesh(), nullptr);
        EXPECT_TRUE(surface->MeshWasBaked())
            << "level " << levelNr << " built its mesh as it started: run brickworks --bake-navmeshes";

        kiln::NavMeshBakes& bakes = kiln::NavMeshBakes::Of(run.World());
        // The key comes from the level's present input and settings, so the bake looked up is the
        // one for the level as it stands now.
        const std::uint64_t key = kiln::NavMeshBakes::Key(surface->CollectInput(), surface->settings);
        std::string error;
        std::optional<kiln::NavMeshData> baked = bakes.Load(key, error);
        std::optional<kiln::NavMeshData> built =
            kiln::NavMesh::BuildData(surface->CollectInput(), surface->settings, error);
        ASSERT_TRUE(baked && built) << error;
        EXPECT_EQ(baked->tile, built->tile)
            << "the baked mesh of level " << levelNr
            << " is not what a build makes now: run brickworks --bake-navmeshes";
        // Compared exactly, with no tolerance, bounds included.
        EXPECT_EQ(baked->polygons, built->polygons);
        EXPECT_EQ(baked->bounds.center, built->bounds.center);
        EXPECT_EQ(baked->bounds.extents, built->bounds.extents);
    }
    // Levels without a surface are skipped above, so without this count the test would pass even
    // if no mesh had been compared.
    EXPECT_GE(surfaces, 3) << "the customer, press and paint yards walk on navigation meshes";
    // With an error code, a failed removal does not throw and so cannot fail the test.
    std::error_code ec;
    fs::remove_all(boot.saveDir, ec);
}

}  // namespace
