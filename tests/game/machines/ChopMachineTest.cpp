// The chop machine from its content template, in the running game: the flight onto the chopping
// point, "Chop", the halves 0.3 s later, their flights into the output stack, and what happens
// when there is no half-size template or a brick goes missing on the way.

#include <algorithm>

#include "MachineRun.h"
#include "game/machines/MachineConverterChop.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/audio/Audio.h"

namespace machines_test {
namespace {

using kiln::Vec3;

class ChopMachine : public MachineRun {
protected:
    void SetUp() override {
        MachineRun::SetUp();
        StartOn();
        machine = &Place<MachineConverterChop>("machines/ChopMachine.json", {0, 0, -8});
        in = machine->inputInventory.Get();
        out = machine->outputInventory.Get();
        animator = machine->animator.Get();
        ASSERT_TRUE(in && out && animator && machine->brickChopPosition);
        Frames(1);
    }

    int Chops() const { return animator->TriggerCount(MachineConverterChop::ChopAF); }

    MachineConverterChop* machine = nullptr;
    MachineInventory* in = nullptr;
    MachineInventory* out = nullptr;
    kiln::Animator* animator = nullptr;
    const kiln::Color red{0.9f, 0.1f, 0.1f, 1};
};

TEST_F(ChopMachine, TheChopSounds) {
    auto device = std::make_unique<kiln::NullAudioDevice>();
    kiln::NullAudioDevice* heard = device.get();
    world->Service<kiln::Audio>().SetDevice(std::move(device));
    Frames(5);
    const std::int64_t before = heard->FramesHeard();
    in->AddItem(MakeBrick("bricks/brick-2x3x4.json#brick", {-2.3f, 0, -8}, &red));
    ASSERT_TRUE(RunUntil([&] { return Chops() == 1; }, 120));
    Frames(2);
    EXPECT_GT(heard->FramesHeard(), before) << "the blade comes down with a sound";
}

TEST_F(ChopMachine, WaitsWhileItsOutputHasNoRoomForBothHalves) {
    out->SetMax(5);
    for (int i = 0; i < 4; ++i) in->AddItem(MakeBrick("bricks/brick-2x3x4.json#brick", {-2.3f, 0, -8}, &red));
    int most = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Frames(1);
        most = std::max(most, out->Count());
    }
    // Two works made four halves; a third would make six.
    EXPECT_EQ(most, 4);
    EXPECT_EQ(out->StackCount(), 4);
    EXPECT_EQ(in->Count(), 2);
    EXPECT_EQ(machine->PendingOutput(), 0);
    // A player takes two halves off: the machine goes on.
    for (int i = 0; i < 2; ++i) out->RemoveItem(out->Items().front());
    ASSERT_TRUE(RunUntil([&] { return in->Count() == 1; }, 120));
    ASSERT_TRUE(RunUntil([&] { return out->StackCount() == 4; }, 300));
    Frames(120);
    EXPECT_EQ(out->Count(), 4);
    EXPECT_EQ(in->Count(), 1);
}

TEST_F(ChopMachine, TimelineOfOneBrickOnTheRealTemplate) {
    Brick& brick = MakeBrick("bricks/brick-2x3x4.json#brick", {-2.3f, 0, -8}, &red);
    const kiln::Ref<Brick> alive(&brick);  // reads none once the brick is gone
    const std::uint64_t brickId = brick.InstanceId();
    in->AddItem(brick);
    const Vec3 chopPoint = machine->brickChopPosition->Position();
    const Vec3 from = brick.GetTransform().Position();

    // Taken by the next frame's work loop; its flight starts in that update.
    Frames(1);
    const std::int64_t taken = Frame();
    EXPECT_EQ(in->Count(), 0);
    EXPECT_EQ(brick.GetTransform().Parent(), &machine->GetTransform());
    EXPECT_DOUBLE_EQ(machine->LastWorkStartedTime(), Now());

    // The flight lasts about its lateral distance at 10 units per second (the frame steps'
    // falling carries it down to the point's height a frame or two early); "Chop" is set on
    // the step that finds the brick falling at or below the chopping point's height.
    ASSERT_TRUE(RunUntil([&] { return Chops() == 1; }, 120));
    const std::int64_t chopped = Frame();
    const double flight = glm::length(Vec3(chopPoint.x - from.x, 0, chopPoint.z - from.z)) / 10.0;
    EXPECT_NEAR(static_cast<double>(chopped - taken), flight * 60, 2.0);
    EXPECT_EQ(chopped - taken, 13)
        << "2.3 units sideways: 13.8 frames of lateral flight, down on the 13th step";
    const Vec3 resting = brick.GetTransform().Position();
    EXPECT_LE(resting.y, chopPoint.y + 1e-4f);
    EXPECT_GT(resting.y, chopPoint.y - 0.2f);
    EXPECT_NEAR(resting.x, chopPoint.x, 0.35f);

    // Nothing more for 0.3 s: 17 frames, then the halves on the 18th.
    for (int i = 0; i < 17; ++i) {
        Frames(1);
        EXPECT_EQ(out->Count(), 0) << "frame " << Frame() - chopped << " after the chop";
        EXPECT_NE(alive.Get(), nullptr);
        EXPECT_EQ(brick.GetTransform().Position(), resting) << "the brick waits where its flight ended";
    }
    Frames(1);
    EXPECT_EQ(Frame() - chopped, 18);
    EXPECT_EQ(alive.Get(), nullptr);
    ASSERT_EQ(out->Count(), 2) << "both halves count as arriving at once";
    EXPECT_EQ(out->StackCount(), 0);
    std::vector<Brick*> halves = BricksUnder(machine->Owner());
    halves.erase(std::remove_if(halves.begin(), halves.end(), [&](Brick* b) { return b == &brick; }),
                 halves.end());
    ASSERT_EQ(halves.size(), 2u);
    // Made a quarter of the input's depth (4 units: 2 world units deep) behind and in front
    // along world z, then moved one step of their flights (mostly along x); first the one behind.
    const Brick* first = halves[0]->GetTransform().Position().z < halves[1]->GetTransform().Position().z
                             ? halves[0]
                             : halves[1];
    const Brick* second = first == halves[0] ? halves[1] : halves[0];
    EXPECT_NEAR(second->GetTransform().Position().z - first->GetTransform().Position().z, 1.0f, 0.05f);
    for (const Brick* h : halves) {
        EXPECT_EQ(h->BrickSize(), Vec3(2, 3, 2));
        EXPECT_EQ(h->Color(), red);
        EXPECT_FALSE(h->IsSpecial());
    }

    // They land in the output stack's next two places: columns 0 and 1, in order.
    ASSERT_TRUE(RunUntil([&] { return out->StackCount() == 2; }, 120));
    std::vector<Brick*> landed = out->Items();
    EXPECT_EQ(landed[0], first);
    EXPECT_EQ(landed[1], second);
    EXPECT_LT(glm::distance(landed[0]->GetTransform().Position(), out->stacks[0]->Position()), 1e-4f);
    EXPECT_LT(glm::distance(landed[1]->GetTransform().Position(), out->stacks[1]->Position()), 1e-4f);

    // The trace tells the conversion once, with sizes and colours.
    auto converted = trace.Named("converted");
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_EQ(converted[0]["machine"], "chop");
    EXPECT_EQ(converted[0]["frame"].get<std::int64_t>(), chopped + 18);
    EXPECT_EQ(converted[0]["in"][0]["brick"], brickId);
    EXPECT_EQ(converted[0]["in"][0]["size"], nlohmann::ordered_json::parse("[2, 3, 4]"));
    ASSERT_EQ(converted[0]["out"].size(), 2u);
    EXPECT_EQ(converted[0]["out"][0]["brick"], first->InstanceId());
    EXPECT_EQ(converted[0]["out"][1]["size"], nlohmann::ordered_json::parse("[2, 3, 2]"));
    EXPECT_EQ(converted[0]["out"][1]["color"], TraceEvent::ColorText(red));
    EXPECT_EQ(trace.StoryOf(first->InstanceId()), std::vector<std::string>{"landed"});
}

TEST_F(ChopMachine, TheChopShowsAsTheBladeGoingDownAndDustWhenTheHalvesAppear) {
    kiln::Transform* bladeFound = machine->GetTransform().Find("Blade");
    ASSERT_NE(bladeFound, nullptr);
    kiln::Transform& blade = *bladeFound;
    kiln::ParticleSystem* dust =
        machine->brickChopPosition->Owner().GetComponentInChildren<kiln::ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    const Vec3 rest = blade.LocalPosition();
    in->AddItem(MakeBrick("bricks/brick-2x3x4.json#brick", {-2.3f, 0, -8}));
    ASSERT_TRUE(RunUntil([&] { return Chops() == 1; }, 120));
    EXPECT_FALSE(dust->IsAlive());
    Frames(9);  // half-way through the press
    EXPECT_LT(blade.LocalPosition().y, rest.y - 0.6f);
    Frames(9);  // the halves appear
    EXPECT_EQ(out->Count(), 2);
    EXPECT_EQ(blade.LocalPosition(), rest);
    EXPECT_GT(dust->ParticleCount(), 0);
    Frames(60);
    EXPECT_FALSE(dust->IsAlive()) << "a burst that lives out its time";
}

TEST_F(ChopMachine, WorksStartOneIntervalApartAndOverlap) {
    for (int i = 0; i < 3; ++i) in->AddItem(MakeBrick("bricks/brick-2x3x4.json#brick", {-2.3f, 0, -8}));
    std::vector<std::int64_t> starts;
    int lastCount = in->Count();
    ASSERT_TRUE(RunUntil([&] {
        if (in->Count() < lastCount) starts.push_back(Frame());
        lastCount = in->Count();
        return out->StackCount() == 6;
    }));
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 60);
    EXPECT_EQ(starts[2] - starts[1], 60);
    // The halves of the three bricks fill three rows of the two columns.
    std::vector<Brick*> landed = out->Items();
    for (std::size_t i = 2; i < landed.size(); ++i)
        EXPECT_NEAR(landed[i]->GetTransform().Position().y - landed[i - 2]->GetTransform().Position().y, 1.2f,
                    1e-4f);
}

TEST_F(ChopMachine, ABrickWithoutAHalfSizeTemplateIsDestroyedAfterTheChopAndNothingIsMade) {
    // 2 x 3 x 1 would give 2 x 3 x 0.5: the catalogue has no such brick.
    Brick& brick = MakeBrick("bricks/brick-2x3x1.json#brick", {-2.3f, 0, -8});
    const kiln::Ref<Brick> alive(&brick);  // reads none once the brick is gone
    in->AddItem(brick);
    ASSERT_TRUE(RunUntil([&] { return Chops() == 1; }, 120));
    Frames(17);
    EXPECT_NE(alive.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(alive.Get(), nullptr);
    Frames(60);
    EXPECT_EQ(out->Count(), 0);
    EXPECT_TRUE(BricksUnder(machine->Owner()).empty());
    auto converted = trace.Named("converted");
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_TRUE(converted[0]["out"].empty());
    EXPECT_FALSE(log.Contains("rror")) << "a missing template is no error";
}

TEST_F(ChopMachine, AHalfTakenOffMidFlightNeverLandsAndTheOtherTakesTheFirstPlace) {
    in->AddItem(MakeBrick("bricks/brick-2x3x4.json#brick", {-2.3f, 0, -8}));
    ASSERT_TRUE(RunUntil([&] { return out->Count() == 2; }, 200));
    std::vector<Brick*> halves = BricksUnder(machine->Owner());
    ASSERT_EQ(halves.size(), 2u);
    Frames(5);
    // As the player does when it touches a brick flying into an output stack.
    Brick* taken = halves[0];
    const Vec3 where = taken->GetTransform().Position();
    out->RemoveItem(taken);
    EXPECT_EQ(out->Count(), 1);
    Frames(120);
    EXPECT_EQ(taken->GetTransform().Position(), where) << "its flight stopped";
    ASSERT_EQ(out->StackCount(), 1);
    EXPECT_EQ(out->Items()[0], halves[1]);
    EXPECT_LT(glm::distance(halves[1]->GetTransform().Position(), out->stacks[0]->Position()), 1e-4f)
        << "settled at the place the stack gives it when it lands";
}

TEST_F(ChopMachine, ABrickDestroyedOnItsWayInMakesNothing) {
    Brick& brick = MakeBrick("bricks/brick-2x3x4.json#brick", {-2.3f, 0, -8});
    in->AddItem(brick);
    ASSERT_TRUE(RunUntil([&] { return in->Count() == 0; }, 120));
    Frames(3);
    kiln::Destroy(&brick.Owner());
    Frames(120);
    EXPECT_EQ(Chops(), 0);
    EXPECT_EQ(out->Count(), 0);
    EXPECT_TRUE(trace.Named("converted").empty());
}

}  // namespace
}  // namespace machines_test
