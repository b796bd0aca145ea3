// The brick: size in brick units from its collider, bounds, and its private material copy.

#include "BrickFixture.h"

#include "game/bricks/BrickMatch.h"

namespace bricks_test {
namespace {

struct SizeCase {
    const char* name;
    kiln::Vec3 collider;
    kiln::Vec3 size;
};

class BrickSizes : public BrickTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BrickSizes, FromTheColliderInBrickUnits) {
    const SizeCase& c = GetParam();
    Brick& fab = Template(c.collider);
    // Heights are divided in single precision (0.36 / 0.4 is a hair above 0.9): compare as
    // the catalogue does.
    kiln::Vec3 fromTemplate = fab.BrickSize(), fromCopy = Make(fab).BrickSize();
    EXPECT_TRUE(SameBrickSize(fromTemplate, c.size))
        << fromTemplate.x << " " << fromTemplate.y << " " << fromTemplate.z;
    EXPECT_TRUE(SameBrickSize(fromCopy, c.size)) << fromCopy.x << " " << fromCopy.y << " " << fromCopy.z;
    EXPECT_EQ(fromTemplate.x, c.size.x);
    EXPECT_EQ(fromTemplate.z, c.size.z);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrickSizes,
                         ::testing::Values(SizeCase{"Whole", {1, 1.2f, 2}, {2, 3, 4}},
                                           // 2.5 and 1.5 both round to the even 2.
                                           SizeCase{"TiesToEven", {1.25f, 0.4f, 0.75f}, {2, 1, 2}},
                                           SizeCase{"TiesUpToEven", {1.75f, 0.4f, 1.75f}, {4, 1, 4}},
                                           SizeCase{"TwoLayers", {1, 0.8f, 1}, {2, 2, 2}},
                                           // Heights are not rounded: 0.5 is 1.25 layers.
                                           SizeCase{"FractionOfALayer", {1, 0.5f, 1}, {2, 1.25f, 2}},
                                           SizeCase{"Plate", {1, 0.36f, 2}, {2, 0.9f, 4}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BrickTest, SizeIsKeptOnceWorkedOutUnlessItsXIsZero) {
    Brick& fab = Template({1, 0.4f, 1});
    EXPECT_EQ(fab.BrickSize(), kiln::Vec3(2, 1, 2));
    fab.collider->SetSize({2, 0.4f, 2});
    EXPECT_EQ(fab.BrickSize(), kiln::Vec3(2, 1, 2));

    // x rounds to 0: nothing is kept, every call works it out again.
    Brick& thin = Template({0.2f, 0.4f, 1});
    EXPECT_EQ(thin.BrickSize(), kiln::Vec3(0, 1, 2));
    thin.collider->SetSize({0.2f, 0.8f, 1});
    EXPECT_EQ(thin.BrickSize(), kiln::Vec3(0, 2, 2));
}

TEST_F(BrickTest, BoundsAreTheCollidersBox) {
    Brick& brick = Make(Template({1, 0.4f, 2}, nullptr, {0, 0.2f, 0.1f}));
    kiln::Bounds b = brick.GetInventoryBounds();
    EXPECT_EQ(b.center, kiln::Vec3(0, 0.2f, 0.1f));
    EXPECT_EQ(b.extents, kiln::Vec3(0.5f, 0.2f, 1));
    EXPECT_EQ(brick.GetBounds(), b);
}

TEST_F(BrickTest, RecolouringOneBrickLeavesItsTemplateMatesAlone) {
    kiln::Material& red = MakeMaterial({1, 0, 0, 1}, "Red");
    Brick& fab = Template({1, 0.4f, 1}, &red);
    Brick& a = Make(fab);
    Brick& b = Make(fab);
    EXPECT_EQ(a.Color(), red.color);
    // Untinted bricks share their template's material rather than each holding a copy.
    EXPECT_EQ(a.Material(), &red);
    EXPECT_FALSE(a.meshRenderer->HasOwnMaterial());

    const kiln::Color blue{0, 0, 1, 1};
    a.SetColor(blue);
    EXPECT_EQ(a.Color(), blue);
    EXPECT_EQ(Drawn(a), blue);
    ASSERT_NE(a.Material(), &red);  // the tinted copy is its material now
    EXPECT_EQ(a.Material()->color, blue);
    EXPECT_EQ(b.Color(), red.color);
    EXPECT_EQ(Drawn(b), red.color);
    EXPECT_EQ(b.Material(), &red);
    EXPECT_EQ(red.color, (kiln::Color{1, 0, 0, 1}));
}

TEST_F(BrickTest, SetMaterialChangesTheLookOnly) {
    kiln::Material& red = MakeMaterial({1, 0, 0, 1}, "Red");
    kiln::Material& ghost = MakeMaterial({1, 1, 1, 0.3f}, "Ghost");
    Brick& brick = Make(Template({1, 0.4f, 1}, &red));
    kiln::Material* own = brick.Material();
    brick.SetMaterial(&ghost);
    EXPECT_EQ(brick.meshRenderer->DrawnMaterial(), &ghost);
    EXPECT_EQ(brick.Color(), red.color);
    // The private copy outlives the renderer's switch: Material still names it.
    EXPECT_EQ(brick.Material(), own);
    ASSERT_NE(brick.Material(), nullptr);
    EXPECT_EQ(brick.Material()->color, red.color);
}

TEST_F(BrickTest, SetColorByMaterialSharesItAndATintCopiesItFirst) {
    kiln::Material& red = MakeMaterial({1, 0, 0, 1}, "Red");
    kiln::Material& green = MakeMaterial({0, 1, 0, 1}, "Green");
    Brick& a = Make(Template({1, 0.4f, 1}, &red));
    a.SetColor(&green);
    EXPECT_EQ(a.Material(), &green);
    EXPECT_EQ(a.Color(), green.color);
    EXPECT_EQ(a.meshRenderer->DrawnMaterial(), &green);

    // A tint now must not change the shared green.
    a.SetColor(kiln::Color{0, 0, 1, 1});
    EXPECT_EQ(green.color, (kiln::Color{0, 1, 0, 1}));
    EXPECT_EQ(Drawn(a), (kiln::Color{0, 0, 1, 1}));
    EXPECT_EQ(a.Material(), &green);  // the field stays what SetColor(material) gave
}

TEST(BrickMatch, SizesAndColoursWithinTheTolerance) {
    EXPECT_TRUE(SameBrickSize({2, 0.9f, 4}, {2, 3 * 0.3f, 4}));
    EXPECT_TRUE(SameBrickSize({2, 1, 2}, {2, 1.000009f, 2}));
    EXPECT_FALSE(SameBrickSize({2, 1, 2}, {2, 1.00002f, 2}));
    EXPECT_FALSE(SameBrickSize({2, 1.25f, 2}, {2, 1, 2}));
    EXPECT_TRUE(SameColor({1, 0, 0, 1}, {1, 0.000009f, 0, 1}));
    // Alpha counts like the other channels.
    EXPECT_FALSE(SameColor({1, 0, 0, 1}, {1, 0, 0, 0.5f}));
}

}  // namespace
}  // namespace bricks_test
