// The flat machine from its content template, in the running game: the flight onto the pressing
// point, "Flat", the plate 0.4 s later, its flight 0.1 s after that which the output stack does
// not count until it lands, and a missing plate template.

#include "MachineRun.h"
#include "game/machines/MachineConverterFlat.h"

namespace machines_test {
namespace {

using kiln::Vec3;

class FlatMachine : public MachineRun {
protected:
    void SetUp() override {
        MachineRun::SetUp();
        StartOn();
        machine = &Place<MachineConverterFlat>("machines/FlatMachine.json", {0, 0, -8});
        in = machine->inputInventory.Get();
        out = machine->outputInventory.Get();
        animator = machine->animator.Get();
        ASSERT_TRUE(in && out && animator && machine->brickFlatPosition);
        Frames(1);
    }

    int Presses() const { return animator->TriggerCount(MachineConverterFlat::FlatAF); }
    /// The bricks under the machine that are not `except`.
    std::vector<Brick*> Made(const Brick* except = nullptr) const {
        std::vector<Brick*> others;
        for (Brick* b : BricksUnder(machine->Owner()))
            if (b != except) others.push_back(b);
        return others;
    }

    MachineConverterFlat* machine = nullptr;
    MachineInventory* in = nullptr;
    MachineInventory* out = nullptr;
    kiln::Animator* animator = nullptr;
    const kiln::Color red{0.9f, 0.1f, 0.1f, 1};
};

TEST_F(FlatMachine, TimelineOfOneBrickOnTheRealTemplate) {
    Brick& brick = MakeBrick("bricks/brick-2x3x4.json#brick", {-2.3f, 0, -8}, &red);
    const kiln::Ref<Brick> alive(&brick);  // reads none once the brick is gone
    in->AddItem(brick);
    const kiln::Transform& point = *machine->brickFlatPosition;
    Frames(1);
    const std::int64_t taken = Frame();
    ASSERT_TRUE(RunUntil([&] { return Presses() == 1; }, 120));
    const std::int64_t pressed = Frame();
    EXPECT_EQ(pressed - taken, 13);
    EXPECT_LE(brick.GetTransform().Position().y, point.Position().y + 1e-4f);

    // 0.4 s: 23 frames with the brick still there, the plate on the 24th.
    for (int i = 0; i < 23; ++i) {
        Frames(1);
        EXPECT_NE(alive.Get(), nullptr);
        EXPECT_TRUE(Made(&brick).empty());
    }
    Frames(1);
    EXPECT_EQ(alive.Get(), nullptr);
    std::vector<Brick*> made = Made(&brick);
    ASSERT_EQ(made.size(), 1u);
    Brick* plate = made[0];
    // 3 layers × 0.3 in single precision: the catalogue's 0.9-layer plate.
    EXPECT_NEAR(plate->BrickSize().y, 0.9f, 1e-5f);
    EXPECT_EQ(plate->BrickSize().x, 2);
    EXPECT_EQ(plate->BrickSize().z, 4);
    EXPECT_EQ(plate->Color(), red);
    EXPECT_EQ(plate->GetTransform().Position(), point.Position());

    // 0.1 s at the pressing point (6 frames), then the flight; the stack does not count it.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_EQ(plate->GetTransform().Position(), point.Position()) << i;
    }
    Frames(1);
    EXPECT_NE(plate->GetTransform().Position(), point.Position())
        << "the flight starts 6 frames after the plate";
    EXPECT_EQ(out->Count(), 0);
    ASSERT_TRUE(RunUntil([&] { return out->StackCount() == 1; }, 120));
    EXPECT_EQ(out->Items()[0], plate);
    EXPECT_LT(glm::distance(plate->GetTransform().Position(), out->stacks[0]->Position()), 1e-4f);

    auto converted = trace.Named("converted");
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_EQ(converted[0]["machine"], "flat");
    EXPECT_EQ(converted[0]["frame"].get<std::int64_t>(), pressed + 24);
    EXPECT_EQ(converted[0]["in"][0]["size"], nlohmann::ordered_json::parse("[2, 3, 4]"));
    EXPECT_EQ(converted[0]["out"][0]["size"], nlohmann::ordered_json::parse("[2, 0.9, 4]"));
    EXPECT_EQ(converted[0]["out"][0]["color"], TraceEvent::ColorText(red));
    EXPECT_EQ(trace.StoryOf(plate->InstanceId()), std::vector<std::string>{"landed"});
}

TEST_F(FlatMachine, PlatesInFlightAimAtTheSamePlaceAndLandInConsecutiveOnes) {
    machine->workDuration = 0.05f;  // the second work starts while the first plate flies
    in->AddItem(MakeBrick("bricks/brick-2x3x2.json#brick", {-2.3f, 0, -8}));
    in->AddItem(MakeBrick("bricks/brick-2x3x2.json#brick", {-2.3f, 0, -8}));
    std::vector<Brick*> flying;
    int mostInFlight = 0;
    ASSERT_TRUE(RunUntil([&] {
        int inFlight = 0;
        for (Brick* b : Made())
            if (b->GetTransform().Parent() == &machine->GetTransform() &&
                b->GetTransform().Position() != machine->brickFlatPosition->Position())
                ++inFlight;
        mostInFlight = std::max(mostInFlight, inFlight);
        return out->StackCount() == 2;
    }));
    EXPECT_EQ(mostInFlight, 2);
    std::vector<Brick*> landed = out->Items();
    EXPECT_LT(glm::distance(landed[0]->GetTransform().Position(), out->stacks[0]->Position()), 1e-4f);
    EXPECT_LT(glm::distance(landed[1]->GetTransform().Position(), out->stacks[1]->Position()), 1e-4f);
}

TEST_F(FlatMachine, ABrickWithoutAPlateTemplateIsDestroyedAfterThePressAndNothingIsMade) {
    // A tile pressed again would be 0.081 layers high: no template.
    Brick& tile = MakeBrick("bricks/tile-2x2.json#brick", {-2.3f, 0, -8});
    const kiln::Ref<Brick> alive(&tile);  // reads none once the tile is gone
    in->AddItem(tile);
    ASSERT_TRUE(RunUntil([&] { return Presses() == 1; }, 120));
    Frames(23);
    EXPECT_NE(alive.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(alive.Get(), nullptr);
    Frames(60);
    EXPECT_EQ(out->Count(), 0);
    EXPECT_TRUE(Made(&tile).empty());
    auto converted = trace.Named("converted");
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_TRUE(converted[0]["out"].empty());
}

TEST_F(FlatMachine, APlateDestroyedInFlightNeverReachesTheStack) {
    in->AddItem(MakeBrick("bricks/brick-2x3x2.json#brick", {-2.3f, 0, -8}));
    ASSERT_TRUE(
        RunUntil([&] { return Made().size() == 1 && Presses() == 1 && Made()[0]->BrickSize().y < 1; }, 200));
    Brick* plate = Made()[0];
    Frames(10);  // in flight
    const std::uint64_t id = plate->InstanceId();
    kiln::Destroy(&plate->Owner());
    Frames(120);
    EXPECT_EQ(out->Count(), 0);
    EXPECT_TRUE(trace.StoryOf(id).empty());
}

}  // namespace
}  // namespace machines_test
