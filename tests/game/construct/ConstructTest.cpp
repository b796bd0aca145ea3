// The construct, its blueprint and its stack, built in code (see ConstructFixture.h).

#include <algorithm>
#include <array>
#include <string>

#include "ConstructFixture.h"

namespace construct_test {
namespace {

// Runs constructs through their life one frame at a time, from authored model to ghosts, order
// lines, landings and completion. Each test makes templates, calls MakeConstruct and runs a frame
// so that the construct starts; places and lines are read after that frame. Bricks then reach it
// through Fly or Deliver, or straight through Build, and the results are read from the blueprint's
// places, the stack's lines and the order events the fixture records. World sizes convert at half
// a unit per brick unit across and 0.4 per unit of height, so 1.2 high is 3.
const Vec3 Cube{1, 1.2f, 1};  // 2×3×2 brick units
const Vec3 Long{1, 1.2f, 2};  // 2×3×4
const Vec3 Plate{1, 0.36f, 2};  // 2×0.9×4

TEST_F(ConstructTest, StartTurnsTheAuthoredBricksIntoOutlinedGhostsWhereTheyStood) {
    Brick& red = Template(Cube, Red());
    Brick& blue = Template(Long, Blue());
    Construct& c = MakeConstruct({&red, &blue, &red});
    // Poses are copied before the first frame because the authored bricks are destroyed in it. The
    // Refs test false once their brick is gone, while the raw pointers in `authored` must not be
    // followed after that frame.
    std::vector<kiln::Mat4> poses;
    std::vector<kiln::Ref<Brick>> models;
    for (Brick* b : authored) {
        poses.push_back(b->GetTransform().LocalToWorld());
        models.emplace_back(b);
    }
    EXPECT_EQ(c.FindBricks(), authored) << "hierarchy order";

    // The construct starts in this frame; what it destroys goes at the end of it, and with it
    // the authored bricks' own materials.
    Frames(1);
    EXPECT_TRUE(c.Bricks().empty());
    for (const auto& m : models) EXPECT_FALSE(m) << "the authored bricks are gone";
    ASSERT_EQ(blueprint->Count(), 3);
    const auto& places = blueprint->Places();
    for (std::size_t i = 0; i < places.size(); ++i) {
        Brick* ghost = places[i].brick.Get();
        ASSERT_NE(ghost, nullptr);
        EXPECT_EQ(ghost->GetTransform().Parent(), &blueprint->GetTransform());
        const kiln::Mat4 pose = ghost->GetTransform().LocalToWorld();
        // The blueprint has neither the model's turn nor its scale, so each ghost must carry both
        // itself to stand where its brick stood. Place 1, for example, was 0.5 up under a scale of
        // 1.5 and an offset of 0.5, so it stands at height 0.5 + 0.75 = 1.25.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(pose[col][row], poses[i][col][row], 1e-5f) << "place " << i;
        // Drawn see-through, but it still wants the authored colour.
        EXPECT_EQ(ghost->meshRenderer->DrawnMaterial(), ghostLook);
        EXPECT_EQ(ghost->Color(), (i == 1 ? Blue() : Red()).color);
        EXPECT_EQ(places[i].WantedColor(), (i == 1 ? Blue() : Red()).color) << "still known";
        EXPECT_FALSE(places[i].occupied);
        EXPECT_TRUE(outline->Contains(*ghost->meshRenderer));
    }
    EXPECT_EQ(blueprint->GetWantedBricks().size(), 3u);
    EXPECT_EQ(blueprint->GetWantedBricks()[1].color(), Blue().color);
    EXPECT_EQ(c.FindBricks().size(), 3u) << "only the ghosts are left";
}

enum Paint { R, B, AlmostR };  ///< red, blue, and red off by a millionth in green

/// Authored bricks as (size, paint) and the lines they give as (amount, the place whose ghost
/// the line names, paint).
struct Grouping {
    const char* name;
    std::vector<std::pair<Vec3, Paint>> bricks;
    std::vector<std::tuple<int, int, Paint>> lines;
};

// Runs one Grouping per test. Look gives the same material for the same paint, so the bricks and
// the expected line colours draw on one source.
class LineGrouping : public ConstructTest, public ::testing::WithParamInterface<Grouping> {
protected:
    kiln::Material& Look(Paint p) {
        if (p == R) return Red();
        if (p == B) return Blue();
        if (!almostRed) {
            kiln::Color c = Red().color;
            // Floats near 0.2 lie about 1.5e-8 apart, so the added millionth survives rounding and
            // the two reds really differ.
            c.g += 1e-6f;
            almostRed = &MakeMaterial(c);
        }
        return *almostRed;
    }
    kiln::Material* almostRed = nullptr;
};

TEST_P(LineGrouping, OneLinePerSizeAndColourInFirstPlaceOrder) {
    std::vector<Brick*> fabs;
    // Every brick gets a template of its own, even when size and paint repeat, so lines can only
    // come together by size and colour, not by a shared template.
    for (auto [size, paint] : GetParam().bricks) fabs.push_back(&Template(size, Look(paint)));
    MakeConstruct(fabs);
    Frames(1);
    const std::vector<OrderPtr> lines = stack->GetStatus();
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // `first` is an index into the blueprint's places. The line must name that very ghost, not
        // just one that looks like it.
        auto [amount, first, paint] = GetParam().lines[i];
        EXPECT_EQ(lines[i]->amount, amount) << "line " << i;
        EXPECT_EQ(lines[i]->brick.Get(), blueprint->Places()[static_cast<std::size_t>(first)].brick.Get())
            << "line " << i;
        EXPECT_EQ(lines[i]->color, Look(paint).color) << "line " << i;
    }
}

// In the first case the red cubes stand at places 0, 2, 3 and 5, giving {4, 0, R}, and the long
// blue ones at 1 and 4, giving {2, 1, B}. The names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineGrouping,
    ::testing::Values(
        Grouping{"RedBlueRedRedBlueRed",
                 {{Cube, R}, {Long, B}, {Cube, R}, {Cube, R}, {Long, B}, {Cube, R}},
                 {{4, 0, R}, {2, 1, B}}},
        Grouping{"OneSizeTwoColours", {{Cube, B}, {Cube, R}, {Cube, B}}, {{2, 0, B}, {1, 1, R}}},
        Grouping{"OneColourTwoSizes", {{Plate, R}, {Long, R}, {Plate, R}}, {{2, 0, R}, {1, 1, R}}},
        // Grouping compares exactly, though a delivered brick of either colour would match both.
        Grouping{
            "ColoursAMillionthApart", {{Cube, R}, {Cube, AlmostR}, {Cube, R}}, {{2, 0, R}, {1, 1, AlmostR}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Calls Build directly, without the stack, and reuses one loose red brick: here it only serves as
// a pattern of size and colour.
TEST_F(ConstructTest, PlacesOfAKindFillInOrderAndNeverTwice) {
    Brick& red = Template(Cube, Red());
    Brick& blue = Template(Cube, Blue());
    MakeConstruct({&red, &blue, &red, &red});
    Frames(1);
    const Brick& redBrick = Loose(red);
    auto ghost = [&](std::size_t i) { return blueprint->Places()[i].brick.Get(); };

    Brick* next = nullptr;
    for (std::size_t expected : {0u, 2u, 3u}) {
        // Asking does not claim the place; Build does. Otherwise the Build below would move on to
        // the next red place and the expected run 0, 2, 3 would break.
        ASSERT_TRUE(blueprint->TryGetNext(redBrick, next));
        EXPECT_EQ(next, ghost(expected));
        construct->Build(redBrick);
        EXPECT_TRUE(blueprint->Places()[expected].occupied);
    }
    EXPECT_FALSE(blueprint->TryGetNext(redBrick, next)) << "a fourth red finds no place";
    // `next` still pointed at the ghost of place 3, so a failed search has to clear it.
    EXPECT_EQ(next, nullptr);
    construct->Build(redBrick);  // nothing left to build into
    EXPECT_FALSE(blueprint->Places()[1].occupied);

    // A size wanted only in other colours finds nothing.
    EXPECT_FALSE(blueprint->TryGetNext(Loose(Template(Cube, MakeMaterial({0, 1, 0, 1}))), next));
    // A brick that is no ghost of this blueprint changes nothing.
    blueprint->SetOccupied(&Loose(blue), true);
    // The loose blue brick matches place 1 in size and colour, yet the place stays open:
    // SetOccupied goes by the ghost itself, not by a match.
    ASSERT_EQ(blueprint->GetWantedBricks().size(), 1u);
    EXPECT_EQ(blueprint->GetWantedBricks()[0].brick.Get(), ghost(1));

    blueprint->SetOccupied(ghost(1), true);
    EXPECT_TRUE(blueprint->GetWantedBricks().empty());
}

TEST_F(ConstructTest, AnnouncesTheFirstLineAtStartAndTheFirstOpenLineAfterEveryLanding) {
    Brick& blue = Template(Long, Blue());
    Brick& red = Template(Cube, Red());
    MakeConstruct({&blue, &red, &red});
    Frames(1);
    const std::vector<OrderPtr> lines = stack->GetStatus();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].order, lines[0].get());
    EXPECT_EQ(orders[0].amount, 1);
    EXPECT_TRUE(specials.empty()) << "no special line, no special order";

    Deliver(Loose(red));
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].order, lines[0].get()) << "the blue line is still open";
    EXPECT_EQ(lines[1]->amount, 1);
    Deliver(Loose(blue));
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[2].order, lines[1].get()) << "the first line is done; the next open one is current";
    EXPECT_EQ(orders[2].amount, 1);
    EXPECT_FALSE(log.Contains("Hurray"));
    EXPECT_FALSE(construct->IsComplete());

    Deliver(Loose(red));
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_EQ(orders[3].order, nullptr) << "complete: no order";
    EXPECT_EQ(log.Count(kiln::LogLevel::Info, "Hurray"), 1);
    EXPECT_TRUE(construct->IsComplete());
    EXPECT_FALSE(stack->Accepts(Loose(red)));
    EXPECT_FALSE(stack->Accepts(Loose(blue)));
    EXPECT_TRUE(specials.empty());
    // Landed bricks stay in the stack, so its count ends at the number of places.
    EXPECT_EQ(stack->StackCount(), 3);
}

TEST_F(ConstructTest, ASpecialLineIsAnnouncedOnceAtStart) {
    Brick& red = Template(Cube, Red());
    Brick& tall = Template({1, 2.4f, 1}, Blue(), true);
    Brick& tallRed = Template({1, 2.4f, 1}, Red(), true);
    MakeConstruct({&red, &tall, &red, &tallRed});
    Frames(1);
    const std::vector<OrderPtr> lines = stack->GetStatus();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(specials.size(), 1u);
    EXPECT_EQ(specials[0].order, lines[1].get()) << "the first special line";
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].order, lines[0].get());

    Deliver(Loose(tall));
    Deliver(Loose(red));
    // The tall red line is still open here, so filling the first special line does not announce
    // the second. The three ordinary events are one at start and one for each of the two landings.
    EXPECT_EQ(specials.size(), 1u) << "never again";
    EXPECT_EQ(orders.size(), 3u);
}

/// Two red bricks flying to a construct of `places` red places, landing in the order `lands`
/// (by the order they set off in).
struct LandingOrder {
    const char* name;
    std::size_t places;
    // Indexes into the bricks in flight: {1, 0} lets the second one land first.
    std::array<std::size_t, 2> lands;
};

class TwoBricksInFlight : public ConstructTest, public ::testing::WithParamInterface<LandingOrder> {};

TEST_P(TwoBricksInFlight, EachLandsOnThePlaceItAimedAt) {
    const LandingOrder& p = GetParam();
    Brick& red = Template(Cube, Red());
    MakeConstruct(std::vector<Brick*>(p.places, &red));
    Frames(1);
    // Kept as a reference so that `occupied` shows the current state after each landing.
    const auto& places = blueprint->Places();
    auto ghostPose = [&](std::size_t i) { return places[i].brick->GetTransform().Position(); };
    const std::array<Brick*, 2> bricks{&Loose(red), &Loose(red)};
    // Elements of a braced list are evaluated left to right, so brick 0 sets off before brick 1,
    // which the aiming below depends on.
    const std::array lands{Fly(*bricks[0]), Fly(*bricks[1])};
    // Each flight asks where to go as it sets off, as a hand-over does: the n-th in flight is
    // sent towards the n-th free place, so neither jumps on landing.
    for (std::size_t i = 0; i < bricks.size(); ++i)
        EXPECT_LT(glm::distance(stack->GetWantedPosition(*bricks[i]).position, ghostPose(i)), 1e-5f) << i;

    // With {1, 0}, brick 1 lands while place 0 is still free. Taking the first free place at
    // landing would put it there; it must rest on place 1, and brick 0 then fills place 0.
    for (std::size_t k = 0; k < p.lands.size(); ++k) {
        const std::size_t i = p.lands[k];
        *lands[i] = true;
        Frames(2);
        EXPECT_LT(glm::distance(bricks[i]->GetTransform().Position(), ghostPose(i)), 1e-5f)
            << "brick " << i << " lands where it aimed";
        EXPECT_EQ(bricks[i]->GetTransform().Rotation(), places[i].brick->GetTransform().Rotation());
        EXPECT_TRUE(places[i].occupied);
        if (k == 0) {
            EXPECT_FALSE(places[p.lands[1]].occupied) << "the other is still on its way";
        }
    }
    // The two-place case has no index 2 to read.
    if (p.places > 2) {
        EXPECT_FALSE(places[2].occupied);
    }
    EXPECT_EQ(stack->GetStatus()[0]->amount, static_cast<int>(p.places) - 2);
}

INSTANTIATE_TEST_SUITE_P(Construct, TwoBricksInFlight,
                         ::testing::Values(LandingOrder{"InTheOrderTheyLeft", 3, {0, 1}},
                                           // the nearer place, reached first
                                           LandingOrder{"TheLaterFirst", 2, {1, 0}}),
                         [](const auto& test) { return std::string(test.param.name); });

// The second red has one red and one blue ahead of it. Only the red counts, so it aims at the
// second free red place, 2; counting both would send it to 3.
TEST_F(ConstructTest, OnlyBricksOfItsKindInFlightBeforeItMoveABricksPlace) {
    Brick& red = Template(Cube, Red());
    Brick& blue = Template(Cube, Blue());
    MakeConstruct({&red, &blue, &red, &red});
    Frames(1);
    auto ghostPose = [&](std::size_t i) { return blueprint->Places()[i].brick->GetTransform().Position(); };
    Brick& firstRed = Loose(red);
    Brick& aBlue = Loose(blue);
    Brick& secondRed = Loose(red);
    auto firstLands = Fly(firstRed);
    auto blueLands = Fly(aBlue);
    auto secondLands = Fly(secondRed);
    EXPECT_LT(glm::distance(stack->GetWantedPosition(firstRed).position, ghostPose(0)), 1e-5f);
    EXPECT_LT(glm::distance(stack->GetWantedPosition(aBlue).position, ghostPose(1)), 1e-5f);
    EXPECT_LT(glm::distance(stack->GetWantedPosition(secondRed).position, ghostPose(2)), 1e-5f);
    // Landed in the order they left, each rests where it aimed.
    for (auto* lands : {&firstLands, &blueLands, &secondLands}) {
        **lands = true;
        Frames(2);
    }
    EXPECT_LT(glm::distance(secondRed.GetTransform().Position(), ghostPose(2)), 1e-5f);
    EXPECT_LT(glm::distance(aBlue.GetTransform().Position(), ghostPose(1)), 1e-5f);
    EXPECT_FALSE(blueprint->Places()[3].occupied);
}

// A line accepts a brick while its amount is greater than the number of bricks of that size in
// flight, whatever their colour. Two red cubes in flight therefore also close the blue line, as 2
// is not more than 2.
TEST_F(ConstructTest, BricksInFlightHoldBackEveryLineOfTheirSize) {
    Brick& red = Template(Cube, Red());
    Brick& blue = Template(Cube, Blue());
    Brick& redLong = Template(Long, Red());
    MakeConstruct({&red, &red, &blue, &blue, &redLong});
    Frames(1);
    // Needed sizes in colours no line wants, and wanted colours in sizes no line wants.
    EXPECT_FALSE(stack->Accepts(Loose(Template(Cube, MakeMaterial({0.1f, 0.8f, 0.2f, 1})))));
    // Long is wanted in red and blue is wanted as a cube, but size and colour must meet in the
    // same line.
    EXPECT_FALSE(stack->Accepts(Loose(Template(Long, Blue()))));
    EXPECT_FALSE(stack->Accepts(Loose(Template(Plate, Red()))));

    auto a = Fly(Loose(red));
    EXPECT_TRUE(stack->Accepts(Loose(red))) << "2 wanted, 1 in flight";
    auto b = Fly(Loose(red));
    EXPECT_FALSE(stack->Accepts(Loose(red)));
    EXPECT_FALSE(stack->Accepts(Loose(blue))) << "two bricks of its size are in flight";
    EXPECT_TRUE(stack->Accepts(Loose(redLong))) << "another size is not held back";

    *a = true;
    Frames(2);
    // A landing lowers both numbers, the red amount from 2 to 1 and the flights from 2 to 1, so
    // red stays closed while blue, still wanting 2, opens again.
    EXPECT_FALSE(stack->Accepts(Loose(red))) << "1 wanted, 1 in flight";
    EXPECT_TRUE(stack->Accepts(Loose(blue))) << "2 wanted, 1 of its size in flight";
    *b = true;
    Frames(2);
    EXPECT_FALSE(stack->Accepts(Loose(red)));
    EXPECT_TRUE(stack->Accepts(Loose(blue)));
}

TEST_F(ConstructTest, AConstructThatCannotStartSaysWhyAndAnnouncesNothing) {
    MakeConstruct({});
    Frames(1);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "no active bricks below it"), 1);
    EXPECT_TRUE(orders.empty());
    // With no bricks there is no open line either, but that must not pass for a finished
    // construct.
    EXPECT_FALSE(construct->IsComplete());
    EXPECT_FALSE(stack->Accepts(Loose(Template(Cube, Red()))));

    Brick& red = Template(Cube, Red());
    MakeConstruct({&red});
    // Cleared before the frame in which the construct starts, as that is when the field is
    // checked. The fixture's pointers now refer to this second construct.
    construct->blueprint = nullptr;
    Frames(1);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "field 'blueprint' names nothing"), 1);
    EXPECT_TRUE(orders.empty());
    // The failed start leaves the authored brick alive, so `authored` can still be followed here,
    // unlike after a start that succeeds.
    EXPECT_FALSE(authored[0]->Owner().IsDestroyed()) << "the model stays as authored";
}

}  // namespace
}  // namespace construct_test
