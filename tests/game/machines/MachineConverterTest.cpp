// The converters' shared base: the work loop's pace, taking only settled bricks, the catalogue
// fetched once through Main, and the arc flight.

#include "HoldUntil.h"
#include "MachineFixture.h"

#include "game/machines/MachineConverter.h"

#include "kiln/core/Log.h"

#include <algorithm>

namespace machines_test {
namespace {

using Type = MachineInventory::InventoryType;

/// A converter whose work notes when it began and holds the brick for `hold` seconds.
class RecordingConverter : public MachineConverter {
    KILN_OBJECT(RecordingConverter, MachineConverter)
public:
    std::vector<double> started;
    std::vector<Brick*> worked;
    double hold = 0;

    using MachineConverter::ArcFlight;

    /// It keeps what it works: nothing comes out.
    std::optional<BrickKind> ProductOf(const BrickKind& /*in*/) const override { return std::nullopt; }

protected:
    kiln::Routine DoWorkCo(kiln::Ref<Brick> brick) override {
        started.push_back(GetWorld().GetClock().Time());
        worked.push_back(brick.Get());
        co_await kiln::WaitSeconds(hold);
    }
};

class ConverterTest : public WithCatalogue {
protected:
    RecordingConverter* machine = nullptr;
    MachineInventory* in = nullptr;
    MachineInventory* out = nullptr;

    void SetUp() override {
        WithCatalogue::SetUp();
        kiln::SceneObject& o = world.CreateObject("Machine");
        o.GetTransform().SetParent(level);
        in = &Stack(Type::Input, 1, {-2, 0, 0});
        out = &Stack(Type::Output, 2, {2, 0, 0});
        machine = &o.AddComponent<RecordingConverter>();
        machine->inputInventory = kiln::Ref<MachineInventory>(in);
        machine->outputInventory = kiln::Ref<MachineInventory>(out);
    }
};

TEST_F(ConverterTest, WorksStartOneIntervalApartAndDoNotWaitForEachOther) {
    machine->hold = 3;  // each work outlasts the interval
    std::vector<Brick*> bricks;
    for (int i = 0; i < 5; ++i) {
        bricks.push_back(&Make(Template({1, 0.4f, 1})));
        in->AddItem(*bricks.back());
    }
    RunFrames(64 * 6);
    ASSERT_EQ(machine->started.size(), 5u);
    // The first work waits a whole interval from the start of the game; then one per second.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(machine->started[i], 1.0 + static_cast<double>(i));
    // Top first, each made a child of the machine.
    EXPECT_EQ(machine->worked.front(), bricks.back());
    EXPECT_EQ(machine->worked.back(), bricks.front());
    EXPECT_EQ(bricks[0]->GetTransform().Parent(), &machine->GetTransform());
    EXPECT_EQ(in->Count(), 0);
}

TEST_F(ConverterTest, OnlySettledBricksAreTakenAndALateOneGoesAtOnce) {
    int changes = 0;
    in->stackChanged.AddListener(
        kiln::Delegate<void()>::Lambda(static_cast<const void*>(this), 1, [&] { ++changes; }));
    Brick& brick = Make(Template({1, 0.4f, 1}), {-5, 0, 0});
    auto release = std::make_shared<bool>(false);
    in->AddItem(brick, HoldUntil(release));
    RunFrames(64 * 3);
    EXPECT_TRUE(machine->started.empty());
    // The empty stack is asked every frame once the interval is over.
    EXPECT_GE(changes, 64 * 2 - 1);

    *release = true;
    const double settledAt = Now() + FrameStep;
    RunFrames(1);
    // Settled in the routine phase; the work loop takes it in the next frame's update.
    EXPECT_TRUE(machine->started.empty());
    RunFrames(1);
    ASSERT_EQ(machine->started.size(), 1u);
    EXPECT_DOUBLE_EQ(machine->started[0], settledAt + FrameStep);
}

TEST_F(ConverterTest, CatalogueIsFetchedOnceThroughMain) {
    Brick& small = Template({1, 0.4f, 1});
    catalogue->bricks.emplace_back(&small);
    Brick* fab = nullptr;
    ASSERT_TRUE(machine->TryGetBrickFab({2, 1, 2}, fab));
    EXPECT_EQ(fab, &small);
    // Later changes to Variables do not reach the machine: it keeps the catalogue it fetched.
    BrickDB other;
    variables->brickDB = kiln::Ref<BrickDB>(&other);
    ASSERT_TRUE(machine->TryGetBrickFab({2, 1, 2}, fab));
    EXPECT_EQ(fab, &small);
    EXPECT_FALSE(machine->TryGetBrickFab({2, 1, 1}, fab));
    EXPECT_EQ(fab, nullptr);
}

TEST_F(ConverterTest, NoCatalogueIsOneErrorAndNoTemplateUntilOneIsSet) {
    kiln::LogCapture log;
    variables->brickDB = nullptr;
    Brick* fab = nullptr;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(machine->TryGetBrickFab({2, 1, 2}, fab));
    EXPECT_EQ(fab, nullptr);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "no brick catalogue"), 1);
    // Each look-up asks again, so a catalogue set later is found.
    Brick& small = Template({1, 0.4f, 1});
    catalogue->bricks.emplace_back(&small);
    variables->brickDB = kiln::Ref<BrickDB>(catalogue.get());
    EXPECT_TRUE(machine->TryGetBrickFab({2, 1, 2}, fab));
    EXPECT_EQ(fab, &small);
}

TEST_F(ConverterTest, ArcFlightToAHigherPointFiveUnitsAway) {
    Brick& brick = Make(Template({1, 0.4f, 1}));
    brick.GetTransform().SetParent(&machine->GetTransform());
    double start = Now();
    kiln::RoutineHandle flight = machine->StartRoutine(
        RecordingConverter::ArcFlight(kiln::Ref<Brick>(&brick), {5, 1, 0}, kiln::Ref<kiln::Transform>()));
    std::vector<float> heights{At(brick).y};
    while (flight.IsRunning() && heights.size() < 200) {
        RunFrames(1);
        heights.push_back(At(brick).y);
    }
    // Half a second at 10 units per second; apex 0.4 above the higher end.
    EXPECT_NEAR(Now() - start, 0.5, 2.5 * FrameStep);
    EXPECT_NEAR(*std::max_element(heights.begin(), heights.end()), 1.4f, 0.1f);
    // The step that ends the flight finds it falling at or below height 1 and leaves it there;
    // the move before took it across.
    ASSERT_GE(heights.size(), 3u);
    std::size_t n = heights.size();
    EXPECT_EQ(heights[n - 1], heights[n - 2]);
    EXPECT_LE(heights[n - 1], 1.0f);
    EXPECT_GT(heights[n - 3], 1.0f);
    EXPECT_GT(At(brick).x, 4.6f);
}

TEST_F(ConverterTest, ArcFlightFollowsTheCurrentHeightOfAWorkPoint) {
    kiln::Transform& point = world.CreateObject("WorkPoint").GetTransform();
    point.SetPosition({3, 1, 0});
    Brick& brick = Make(Template({1, 0.4f, 1}));
    kiln::RoutineHandle flight = machine->StartRoutine(RecordingConverter::ArcFlight(
        kiln::Ref<Brick>(&brick), point.Position(), kiln::Ref<kiln::Transform>(&point)));
    // The work point drops away during the flight: the brick falls on past height 1.
    point.SetPosition({3, -2, 0});
    int frames = 0;
    while (flight.IsRunning() && frames < 400) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_LE(At(brick).y, -2.0f);
    EXPECT_GT(At(brick).y, -3.0f);
}

TEST_F(ConverterTest, ArcFlightStraightDownPutsTheBrickOnTheTarget) {
    Brick& brick = Make(Template({1, 0.4f, 1}), {1, 3, 1});
    kiln::RoutineHandle flight = machine->StartRoutine(
        RecordingConverter::ArcFlight(kiln::Ref<Brick>(&brick), {1, 0, 1}, kiln::Ref<kiln::Transform>()));
    EXPECT_FALSE(flight.IsRunning());
    EXPECT_EQ(At(brick), kiln::Vec3(1, 0, 1));
}

}  // namespace
}  // namespace machines_test
