// Machine stacks: bricks dealt to the columns in turn, arrivals counted in the dealing, the
// brick's origin on the column, and exactly the heights of the plain walk.

#include "HoldUntil.h"
#include "MachineFixture.h"

#include "kiln/core/Random.h"

namespace machines_test {
namespace {

using Type = MachineInventory::InventoryType;

// Place i belongs to column i % 2, with the feet at x = 3 and x = 4, so the last brick, place 3,
// rests on place 1 and ignores the heights in the other column.
TEST_F(MachineTest, TwoColumnsAreDealtInTurn) {
    MachineInventory& out = Stack(Type::Output, 2, {3, 0.5f, 0});
    // Only the second column is turned, and before any brick arrives, so the rotation checks below
    // can tell the two columns apart.
    out.stacks[1]->SetLocalRotation(kiln::Euler(0, 90, 0));
    // The first two heights differ so that a brick stacked on the wrong column shows: place 2 must
    // be at 0.5 + 0.4 = 0.9 and place 3 at 0.5 + 0.8 = 1.3.
    const float heights[] = {0.4f, 0.8f, 0.4f, 1.2f};
    std::vector<Brick*> bricks;
    for (float h : heights) {
        bricks.push_back(&Make(Template({1, h, 1})));
        out.AddItem(*bricks.back());
    }
    // Brick 0 and 1 on the column feet, 2 on brick 0, 3 on brick 1.
    EXPECT_EQ(At(*bricks[0]), kiln::Vec3(3, 0.5f, 0));
    EXPECT_EQ(At(*bricks[1]), kiln::Vec3(4, 0.5f, 0));
    EXPECT_FLOAT_EQ(At(*bricks[2]).y, 0.5f + 0.4f);
    EXPECT_FLOAT_EQ(At(*bricks[3]).y, 0.5f + 0.8f);
    EXPECT_EQ(At(*bricks[2]).x, 3);
    EXPECT_EQ(At(*bricks[3]).x, 4);
    // Each brick takes its column's rotation.
    EXPECT_NEAR(kiln::AngleBetween(bricks[3]->GetTransform().Rotation(), out.stacks[1]->Rotation()), 0,
                1e-3f);
    EXPECT_NEAR(kiln::AngleBetween(bricks[2]->GetTransform().Rotation(), kiln::QuatIdentity), 0, 1e-3f);
    EXPECT_TRUE(out.IsOutput());
    EXPECT_FALSE(out.IsInput());
}

TEST_F(MachineTest, ArrivingBricksCountInTheDealing) {
    MachineInventory& out = Stack(Type::Output, 2);
    Brick& flying = Make(Template({1, 0.4f, 1}), {5, 5, 5});
    Brick& next = Make(Template({1, 0.4f, 1}));
    auto release = std::make_shared<bool>(false);
    out.AddItem(flying, HoldUntil(release));
    // The wanted position is the place reserved in the column, not where the brick is now, which
    // is still (5, 5, 5).
    EXPECT_EQ(out.GetWantedPosition(flying).position, kiln::Vec3(0, 0, 0));
    // The brick still in the air takes column 0, so the next one is dealt to column 1.
    EXPECT_EQ(out.GetWantedPosition(next).position, kiln::Vec3(1, 0, 0));
    *release = true;
    // One frame lets the waiting routine see the flag and end. HoldUntil never moves the brick, so
    // reaching the foot is the stack's doing.
    RunFrames(1);
    EXPECT_EQ(At(flying), kiln::Vec3(0, 0, 0));
    EXPECT_EQ(out.GetWantedPosition(next).position, kiln::Vec3(1, 0, 0));

    // A cancelled arrival gives its place back.
    Brick& cancelled = Make(Template({1, 0.4f, 1}), {5, 5, 5});
    *release = false;
    // The first flight has already ended, so the shared flag can be lowered again to hold this one
    // in the air.
    out.AddItem(cancelled, HoldUntil(release));
    Brick& after = Make(Template({1, 0.4f, 1}));
    // The arrival holds place 1, so this brick would get place 2: column 0 again, on top of the
    // 0.4 high landed brick.
    EXPECT_EQ(out.GetWantedPosition(after).position, kiln::Vec3(0, 0.4f, 0));
    out.RemoveItem(&cancelled);
    EXPECT_EQ(out.GetWantedPosition(after).position, kiln::Vec3(1, 0, 0));
}

TEST_F(MachineTest, BricksAboveATakenOneDropIntoPlace) {
    MachineInventory& out = Stack(Type::Output, 2, {0, 0.5f, 0});
    std::vector<Brick*> bricks;
    for (int i = 0; i < 8; ++i) {
        bricks.push_back(&Make(Template({1, 0.4f, 1})));
        out.AddItem(*bricks.back());
    }
    // Taken from below, as a player's trigger takes them: nothing is left hanging.
    out.RemoveItem(bricks[0]);
    // The indexes refer to the local vector, which keeps its eight entries, not to places in the
    // stack, which shift with each removal.
    out.RemoveItem(bricks[1]);
    out.RemoveItem(bricks[4]);
    // No frame runs between the removals and this check, so the bricks must already have moved
    // when RemoveItem returns.
    for (Brick* b : out.Items()) EXPECT_EQ(At(*b), out.GetWantedPosition(*b).position);
    float lowest = 10;
    for (Brick* b : out.Items()) lowest = std::min(lowest, At(*b).y);
    EXPECT_FLOAT_EQ(lowest, 0.5f);
    // Five bricks remain, so the last has place 4: column 0, with places 0 and 2 beneath it.
    EXPECT_FLOAT_EQ(At(*out.Items().back()).y, 0.5f + 0.4f * 2);
    // Taking the top moves nothing else.
    std::vector<kiln::Vec3> before;
    for (Brick* b : out.Items()) before.push_back(At(*b));
    out.RemoveItem(out.Items().back());
    for (std::size_t i = 0; i < out.Items().size(); ++i) EXPECT_EQ(At(*out.Items()[i]), before[i]);
}

TEST_F(MachineTest, AnInputTakesOnlyTheSizesAndColoursItsAuthorGaveIt) {
    MachineInventory& in = Stack(Type::Input, 1, {0, 0, 0}, 3);
    Brick& small = Template({1, 0.4f, 1});
    Brick& large = Template({1, 0.4f, 2});
    auto blue = std::make_shared<kiln::Material>();
    blue->color = {0, 0, 1, 1};
    Brick& redSmall = Make(small);
    Brick& blueSmall = Make(small);
    // The brick gets just the colour value here, not the blue material that the colour list names
    // later.
    blueSmall.SetColor(blue->color);
    Brick& redLarge = Make(large);
    // By default every brick.
    for (Brick* b : {&redSmall, &blueSmall, &redLarge}) EXPECT_TRUE(in.Accepts(*b));
    in.acceptedBricks = {kiln::Ref<Brick>(&small)};
    EXPECT_TRUE(in.Accepts(redSmall));
    // The listed template is red, yet a blue brick of its size passes: the brick list judges size
    // and leaves colour to the other list.
    EXPECT_TRUE(in.Accepts(blueSmall));
    EXPECT_FALSE(in.Accepts(redLarge)) << "a size it was not given";
    in.acceptedColors = {kiln::Ref<kiln::Material>(blue.get())};
    EXPECT_FALSE(in.Accepts(redSmall)) << "a colour it was not given";
    EXPECT_TRUE(in.Accepts(blueSmall));
    EXPECT_EQ(in.FieldProblem(), "");
    // An entry without a material is reported by its zero-based index. It is removed again so that
    // the last check depends on the count alone.
    in.acceptedColors.emplace_back();
    EXPECT_EQ(in.FieldProblem(), "field 'acceptedColors' entry 1 names no material");
    in.acceptedColors.pop_back();
    // A full stack takes nothing.
    for (int i = 0; i < 3; ++i) in.AddItem(Make(small));
    // This brick was accepted above under the same lists, so the refusal comes from the maximum of
    // 3. The bricks that filled the stack are red, which relies on AddItem not applying the colour
    // list itself.
    EXPECT_FALSE(in.Accepts(blueSmall));
}

TEST_F(MachineTest, OriginGoesOnTheColumnWithoutCentring) {
    MachineInventory& in = Stack(Type::Input, 1, {0, 1, 0});
    // The collider's centre is off the origin on all three axes, so centring by bounds would shift
    // the brick away from (0, 1, 0).
    Brick& offCentre = Make(Template({1, 0.4f, 1}, {0.3f, 0.2f, -0.1f}));
    in.AddItem(offCentre);
    EXPECT_EQ(At(offCentre), kiln::Vec3(0, 1, 0));
}

TEST_F(MachineTest, MissingColumnsFallBackToTheStackWithOneErrorLine) {
    kiln::LogCapture log;
    // With no columns the stack's own transform serves as the single foot, so the second brick
    // lands on the first. Both additions together may log the error just once.
    MachineInventory& in = Stack(Type::Input, 0, {2, 0, 2});
    Brick& a = Make(Template({1, 0.4f, 1}));
    Brick& b = Make(Template({1, 0.4f, 1}));
    in.AddItem(a);
    in.AddItem(b);
    EXPECT_EQ(At(a), kiln::Vec3(2, 0, 2));
    EXPECT_FLOAT_EQ(At(b).y, 0.4f);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "field 'stacks' is empty"), 1);
}

/// The column pose as a plain walk over the bricks listed before the item.
kiln::Vec3 WalkedPosition(MachineInventory& stack, const std::vector<Brick*>& layout, Brick& item) {
    // For an item that is not in the layout, i ends at the layout's size, which is the place the
    // next brick would get.
    std::size_t i = 0;
    while (i < layout.size() && layout[i] != &item) ++i;
    std::size_t n = stack.stacks.size(), c = i % n;
    kiln::Vec3 p = stack.stacks[c]->Position();
    // Visits just the bricks below the item in its own column: with 2 columns and i = 5 these are
    // places 1 and 3. Extents are half sizes, hence the doubling.
    for (std::size_t j = c; j < i && j < layout.size(); j += n)
        p.y += 2 * layout[j]->GetInventoryBounds().extents.y;
    return p;
}

TEST_F(MachineTest, ColumnPosesMatchThePlainWalk) {
    for (int columns : {1, 2, 3}) {
        MachineInventory& stack = Stack(Type::Output, columns, {0, 0.25f, 0});
        // Seeding with the column count repeats the same sequence on every run, so a reported step
        // can be reproduced.
        kiln::RandomGenerator random(columns);
        std::vector<Brick*> layout;  // settled bricks only: arrivals are covered by the base tests
        const float heights[] = {0.4f, 0.12f, 1.2f, 0.36f};
        for (int step = 0; step < 300; ++step) {
            // An empty layout has nothing to remove, so it forces an addition. Otherwise 7 draws
            // in 10 add, and the stack grows while still losing bricks from random places.
            if (layout.empty() || random.Next(0, 10) < 7) {
                Brick& b = Make(Template({1, heights[random.Next(0, 4)], 1}));
                stack.AddItem(b);
                layout.push_back(&b);
            } else {
                std::size_t at = static_cast<std::size_t>(random.Next(0, static_cast<int>(layout.size())));
                stack.RemoveItem(layout[at]);
                // The layout must lose the same brick as the stack and keep its order, since the
                // walk derives columns and heights from list positions.
                layout.erase(layout.begin() + static_cast<std::ptrdiff_t>(at));
            }
            Brick& probe = *layout[static_cast<std::size_t>(random.Next(0, static_cast<int>(layout.size())))];
            // The comparison has no tolerance, so the stack's heights must equal the walk's
            // bottom-up float sums exactly.
            ASSERT_EQ(stack.GetWantedPosition(probe).position, WalkedPosition(stack, layout, probe))
                << columns << " columns, step " << step;
            // This brick is never added, so it checks the place offered to a newcomer and leaves
            // both stack and layout unchanged.
            Brick& next = Make(Template({1, 0.4f, 1}));
            ASSERT_EQ(stack.GetWantedPosition(next).position, WalkedPosition(stack, layout, next));
        }
    }
}

}  // namespace
}  // namespace machines_test
