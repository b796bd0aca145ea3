// The authored brick catalogue and the brick-yard level, loaded from content/ and played
// headless: every size the machines make from the level's bricks has a template, and the two
// producers fill their output stacks column by column, pause when full and go on when a brick
// is taken.

#include "game/boot/Boot.h"
#include "game/bricks/BrickDB.h"
#include "game/bricks/BrickMatch.h"
#include "game/machines/Producer.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/World.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <set>
#include <tuple>

namespace machines_test {
namespace {

class BrickYard : public ::testing::Test {
protected:
    kiln::World world{1};
    kiln::ClassRegistry registry;
    std::unique_ptr<kiln::ContentStore> store;

    void SetUp() override {
        // The level holds the player too: every class of the game.
        game::RegisterAll(registry);
        const char* dir = std::getenv("BRICKWORKS_CONTENT");
        ASSERT_NE(dir, nullptr) << "BRICKWORKS_CONTENT names the content folder";
        store = std::make_unique<kiln::ContentStore>(world, registry, dir);
    }

    BrickDB& Catalogue() {
        BrickDB* db = store->Asset<BrickDB>("bricks/BrickDB.json");
        EXPECT_NE(db, nullptr);
        return *db;
    }

    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.RunFrame(1.0f / 60);
    }
};

TEST_F(BrickYard, FilesLoadWithoutErrors) {
    for (const char* file : {"bricks/BrickDB.json", "bricks/brick-2x3x2-blue.json", "machines/Producer.json",
                             "levels/BrickYard.json"})
        EXPECT_TRUE(store->Preload(file)) << file;
    for (const auto& e : store->Errors()) ADD_FAILURE() << e.Text();
}

TEST_F(BrickYard, CatalogueHasATemplateForEverySizeTheMachinesMake) {
    BrickDB& db = Catalogue();
    EXPECT_GE(db.colors.size(), 5u);
    // The level's bricks, then what chopping (half the depth) and pressing (0.3 of the height)
    // make of them, again and again while a template of that size can exist: depths are whole
    // brick units, and a plate is pressed once more into a tile.
    std::vector<std::pair<kiln::Vec3, int>> todo{{{2, 3, 4}, 0}, {{2, 3, 2}, 0}};
    std::set<std::tuple<float, float, float>> seen;
    while (!todo.empty()) {
        auto [size, pressed] = todo.back();
        todo.pop_back();
        if (!seen.insert({size.x, size.y, size.z}).second) continue;
        Brick* fab = nullptr;
        ASSERT_TRUE(db.TryGetBrickFabBySize(size, fab)) << size.x << " x " << size.y << " x " << size.z;
        EXPECT_FALSE(fab->IsSpecial());
        if (size.z >= 2) todo.push_back({{size.x, size.y, size.z * 0.5f}, pressed});
        if (pressed < 2) todo.push_back({{size.x, size.y * 0.3f, size.z}, pressed + 1});
    }
    EXPECT_EQ(seen.size(), 9u);
    // Special bricks are in the catalogue too, after the ordinary ones.
    int special = 0;
    for (auto& b : db.bricks) special += b->IsSpecial();
    EXPECT_GE(special, 2);
    EXPECT_FALSE(db.bricks.front()->IsSpecial());
}

TEST_F(BrickYard, TwoProducersFillTheirStacksPauseAndResume) {
    kiln::SceneObject* fab = store->Template("levels/BrickYard.json");
    ASSERT_NE(fab, nullptr);
    kiln::SceneObject& level = kiln::Instantiate(*fab, nullptr);
    std::vector<Producer*> producers = level.GetComponentsInChildren<Producer>();
    ASSERT_EQ(producers.size(), 2u);

    RunSeconds(20);
    for (Producer* p : producers) {
        MachineInventory& out = *p->outputInventory;
        ASSERT_EQ(out.StackCount(), out.Max()) << p->Name();
        EXPECT_EQ(out.Count(), out.Max());
        // Dealt to the two columns in turn, each brick on the one before it in its column.
        std::vector<Brick*> bricks = out.Items();
        for (std::size_t i = 0; i < bricks.size(); ++i) {
            kiln::Transform& column = *out.stacks[i % 2];
            kiln::Vec3 at = bricks[i]->GetTransform().Position();
            EXPECT_NEAR(at.x, column.Position().x, 1e-4f);
            EXPECT_NEAR(at.z, column.Position().z, 1e-4f);
            float below = static_cast<float>(i / 2) * 1.2f;
            EXPECT_NEAR(at.y, column.Position().y + below, 1e-4f) << p->Name() << " brick " << i;
            EXPECT_EQ(bricks[i]->GetTransform().Parent(), &out.GetTransform());
            EXPECT_TRUE(SameColor(bricks[i]->Color(), p->fab->meshRenderer->SharedMaterial()->color));
        }
        EXPECT_LT(p->CurrentAnimTime(), 1.0f);
    }

    // The player takes the red producer's top brick: the next completes the cycle at once.
    Producer& red = *producers[0];
    MachineInventory& redOut = *red.outputInventory;
    Brick* taken = nullptr;
    ASSERT_TRUE(redOut.TryRemoveTopItem(taken));
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(redOut.Count(), redOut.Max());
    EXPECT_EQ(redOut.StackCount(), redOut.Max() - 1);
    RunSeconds(3);
    EXPECT_EQ(redOut.StackCount(), redOut.Max());
    EXPECT_EQ(level.GetComponentsInChildren<Brick>().size(), 8u + 6u + 1u);
}

}  // namespace
}  // namespace machines_test
