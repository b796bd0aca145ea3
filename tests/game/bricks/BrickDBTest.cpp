// The catalogue: look-up by size (first match wins, tolerance), and random picks.

#include "BrickFixture.h"

#include "game/bricks/BrickDB.h"

#include <set>

namespace bricks_test {
namespace {

class Catalogue : public BrickTest {
protected:
    BrickDB db;
};

TEST_F(Catalogue, FirstTemplateOfTheSizeWins) {
    Brick& whole = Template({1, 1.2f, 2});
    Brick& first = Template({1, 1.2f, 1});
    Brick& second = Template({1, 1.2f, 1});
    Brick& plate = Template({1, 0.36f, 2});
    for (Brick* b : {&whole, &first, &second, &plate}) db.bricks.emplace_back(b);

    Brick* found = &whole;
    ASSERT_TRUE(db.TryGetBrickFabBySize({2, 3, 2}, found));
    EXPECT_EQ(found, &first);
    // A plate asked for as 0.3 of three layers, computed in single precision.
    ASSERT_TRUE(db.TryGetBrickFabBySize({2, 3 * 0.3f, 4}, found));
    EXPECT_EQ(found, &plate);

    EXPECT_FALSE(db.TryGetBrickFabBySize({2, 3, 1}, found));
    EXPECT_EQ(found, nullptr);
    // A height of 1.25 layers matches no whole-layer template.
    EXPECT_FALSE(db.TryGetBrickFabBySize({2, 1.25f, 4}, found));
}

TEST_F(Catalogue, RandomPicksCoverTheListsAndEmptyListsGiveNone) {
    EXPECT_EQ(db.GetRandomBrickFab(), nullptr);
    EXPECT_EQ(db.GetRandomColor(), nullptr);
    for (int i = 0; i < 3; ++i) {
        db.bricks.emplace_back(&Template({1, 0.4f, 1}));
        db.colors.emplace_back(&MakeMaterial({0.1f * static_cast<float>(i), 0, 0, 1}));
    }
    std::set<Brick*> bricks;
    std::set<kiln::Material*> colors;
    for (int i = 0; i < 200; ++i) {
        bricks.insert(db.GetRandomBrickFab());
        colors.insert(db.GetRandomColor());
    }
    EXPECT_EQ(bricks.size(), 3u);
    EXPECT_EQ(colors.size(), 3u);
    EXPECT_FALSE(bricks.count(nullptr));
}

}  // namespace
}  // namespace bricks_test
