// The player on the real content: the yard level with a producer and a drop-off input stack,
// steered frame by frame through the joystick value asset as the touch joystick writes it.

#include "../trace/TraceRecorder.h"
#include "tests/support/YardRun.h"

#include "game/machines/MachineInventory.h"
#include "game/machines/Producer.h"
#include "kiln/input/Input.h"
#include "kiln/motion/TriggerSensor.h"
#include "kiln/platform/Screen.h"

#include <algorithm>
#include <vector>

namespace {

using kiln::Vec3;

class PlayerYard : public gametest::YardRun {
protected:
    /// Boots the game on the yard level and finds its parts.
    void StartPlayerYard() {
        StartYard("Player Yard");
        if (HasFatalFailure()) return;
        // The producer's output and the drop-off's input (the yard's machines have stacks too).
        if (Producer* producer = world->FindFirst<Producer>()) output = producer->outputInventory.Get();
        for (MachineInventory* m : world->FindAll<MachineInventory>())
            if (m->IsInput() && m->Owner().Parent() && m->Owner().Parent()->Name() == "DropOff") input = m;
        ASSERT_TRUE(output && input);
    }

    double Now() const { return world->GetClock().Time(); }

    MachineInventory* output = nullptr;
    MachineInventory* input = nullptr;
};

TEST_F(PlayerYard, WalksToTheProducerPicksUpWalksToTheDropOffAndHandsOverOneByOne) {
    StartPlayerYard();
    Frames(300);  // the producer fills its output stack meanwhile
    ASSERT_GE(output->Count(), 4);
    EXPECT_EQ(player->CurrentMoveState(), Player::MoveState::Idle);

    ASSERT_TRUE(WalkToward(output->GetTransform().Position(), [&] { return carried->StackCount() >= 4; }))
        << "reached the output stack with " << carried->StackCount() << " bricks";
    // Every brick taken sits on the carried column, child of the player's stack.
    for (Brick* b : carried->Items()) EXPECT_TRUE(b->GetTransform().IsChildOf(carried->GetTransform()));
    Frames(30);  // bricks that were still touching come along too
    const int pickedUp = carried->StackCount();

    const Vec3 dropOff = input->GetTransform().Position();
    ASSERT_TRUE(WalkTo(dropOff, 1.6f));
    // The producer may still hand a brick to its stack while the player leaves it, and the
    // player takes what it touches; but nothing is given while walking.
    EXPECT_GE(carried->StackCount(), pickedUp) << "nothing is given while walking";
    EXPECT_EQ(input->Count(), 0);
    const int held = carried->StackCount();
    std::vector<Brick*> order = carried->Items();

    // Standing: the sensor comes on 0.01 s after the character became idle; then bricks go one
    // per frame at most, more than 0.1 s apart, highest first.
    struct Leave {
        double time;
        std::int64_t frame;
        Brick* brick;
        Vec3 from;
        Vec3 to;
    };
    std::vector<Leave> leaves;
    std::vector<std::pair<Brick*, double>> landed;
    kiln::TriggerSensor* sensor = player->machineInventorySensor.Get();
    ASSERT_NE(sensor, nullptr);
    double idleSince = -1;
    for (int i = 0; i < 600 && static_cast<int>(landed.size()) < held; ++i) {
        std::vector<Brick*> before = carried->Items();
        std::vector<Brick*> settledBefore = input->Items();
        Frames(1);
        if (player->CurrentMoveState() == Player::MoveState::Idle && idleSince < 0)
            idleSince = player->MoveStateChangedTime();
        if (sensor->Enabled()) {
            EXPECT_EQ(player->CurrentMoveState(), Player::MoveState::Idle);
            EXPECT_GE(Now(), idleSince + Player::SensorDelay - 1e-9);
        }
        std::vector<Brick*> after = carried->Items();
        ASSERT_LE(before.size() - after.size(), 1u) << "at most one brick leaves per frame";
        if (after.size() < before.size()) {
            Brick* gone = before.back();
            EXPECT_EQ(std::find(after.begin(), after.end(), gone), after.end())
                << "the top brick leaves first";
            EXPECT_TRUE(gone->GetTransform().IsChildOf(input->GetTransform()));
            leaves.push_back({Now(), world->GetClock().FrameCount(), gone, gone->GetTransform().Position(),
                              input->GetWantedPosition(*gone).position});
        }
        for (Brick* b : input->Items())
            if (std::find(settledBefore.begin(), settledBefore.end(), b) == settledBefore.end())
                landed.emplace_back(b, Now());
    }
    ASSERT_EQ(static_cast<int>(leaves.size()), held);
    ASSERT_EQ(static_cast<int>(landed.size()), held);
    EXPECT_EQ(carried->StackCount(), 0);
    EXPECT_EQ(input->StackCount(), held);
    EXPECT_GT(leaves.front().time, idleSince + Player::SensorDelay);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        EXPECT_EQ(leaves[i].brick, order[order.size() - 1 - i]);
        if (i > 0) {
            EXPECT_GT(leaves[i].time - leaves[i - 1].time, 0.1);
            // At 60 frames per second the first frame more than 0.1 s later is the 6th: ten
            // bricks a second.
            EXPECT_EQ(leaves[i].frame - leaves[i - 1].frame, 6);
        }
    }
    // Each brick flew at 14 units per second from where it left: it lands in the routine phase
    // of the first frame at or past its flight time (the frame it left counts as time 0).
    for (const Leave& l : leaves) {
        auto it = std::find_if(landed.begin(), landed.end(), [&](auto& p) { return p.first == l.brick; });
        ASSERT_NE(it, landed.end());
        const double flight = glm::distance(l.from, l.to) / 14.0;
        EXPECT_GE(it->second - l.time, flight - 1e-6);
        EXPECT_LT(it->second - l.time, flight + Step + 1e-6);
        EXPECT_LT(
            glm::distance(l.brick->GetTransform().Position(), input->GetWantedPosition(*l.brick).position),
            1e-4f);
        EXPECT_NEAR(l.brick->GetTransform().LossyScale().x, 1.0f, 1e-5f);
    }

    // Walking over the drop-off touches its bricks but takes none: it is an input stack.
    const Vec3 beyond = dropOff + Vec3(-3, 0, 0);
    WalkTo(beyond);
    EXPECT_EQ(carried->StackCount(), 0);
    EXPECT_EQ(input->StackCount(), held);
}

TEST_F(PlayerYard, TraceTellsEachBricksRoadFromProducerToDropOff) {
    StartPlayerYard();
    tracetest::TraceRecorder trace;
    world->SetTrace(&trace);
    Frames(300);
    ASSERT_TRUE(WalkToward(output->GetTransform().Position(), [&] { return carried->StackCount() >= 2; }));
    const Vec3 dropOff = input->GetTransform().Position();
    ASSERT_TRUE(WalkTo(dropOff, 1.6f));
    for (int i = 0; i < 600 && carried->StackCount() > 0; ++i) Frames(1);
    Frames(60);
    ASSERT_GE(input->StackCount(), 2);
    world->SetTrace(nullptr);

    const std::string outPath = TraceEvent::PathOf(output->Owner());
    const std::string carriedPath = TraceEvent::PathOf(carried->Owner());
    const std::string inPath = TraceEvent::PathOf(input->Owner());
    for (Brick* b : input->Items()) {
        const std::uint64_t id = b->InstanceId();
        EXPECT_EQ(trace.StoryOf(id), (std::vector<std::string>{"brick_made", "landed", "picked_up", "landed",
                                                               "handed_over", "landed"}))
            << "brick " << id;
        std::vector<nlohmann::ordered_json> lines;
        for (const auto& e : trace.events)
            if (e.contains("brick") && e["brick"] == id) lines.push_back(e);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0]["by"], TraceEvent::PathOf(world->FindFirst<Producer>()->Owner()));
        EXPECT_EQ(lines[0]["size"], nlohmann::ordered_json::parse("[2.0, 1.0, 2.0]"));
        EXPECT_EQ(lines[0]["color"], TraceEvent::ColorText(b->Color()));
        EXPECT_EQ(lines[1]["stack"], outPath);
        EXPECT_EQ(lines[2]["from"], outPath);
        EXPECT_EQ(lines[3]["stack"], carriedPath);
        EXPECT_EQ(lines[4]["from"], carriedPath);
        EXPECT_EQ(lines[4]["to"], inPath);
        EXPECT_EQ(lines[5]["stack"], inPath);
        // Frames and game times never go back.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_GE(lines[i]["frame"].get<int>(), lines[i - 1]["frame"].get<int>());
            EXPECT_GE(lines[i]["time"].get<double>(), lines[i - 1]["time"].get<double>());
        }
    }
}

TEST_F(PlayerYard, WalkingAwayStopsTheHandOverAndInFlightBricksStillLand) {
    StartPlayerYard();
    Frames(300);
    ASSERT_TRUE(WalkToward(output->GetTransform().Position(), [&] { return carried->StackCount() >= 4; }));
    Frames(30);
    const Vec3 dropOff = input->GetTransform().Position();
    ASSERT_TRUE(WalkTo(dropOff, 1.6f));
    const int held = carried->StackCount();
    ASSERT_GE(held, 3);
    for (int i = 0; i < 300 && carried->StackCount() == held; ++i) Frames(1);
    ASSERT_EQ(carried->StackCount(), held - 1) << "the first brick left";
    // Walk away at once: the next brick does not leave, the flying one lands.
    joystick->SetValue(Vec3(1, 0, 0));
    for (int i = 0; i < 90; ++i) Frames(1);
    EXPECT_EQ(carried->StackCount(), held - 1);
    EXPECT_EQ(carried->Receiver(), nullptr);
    EXPECT_FALSE(player->machineInventorySensor->Enabled());
    EXPECT_EQ(input->StackCount(), 1);
    EXPECT_EQ(input->Count(), 1);
    EXPECT_EQ(player->CurrentMoveState(), Player::MoveState::Walk);
    EXPECT_GT(player->animator->GetFloat("RunSpeed"), 4.0f);
}

TEST_F(PlayerYard, TouchDragAndSteeringKeysWriteTheJoystickTheCharacterFollows) {
    StartPlayerYard();
    kiln::Input& in = world->Service<kiln::Input>();
    const float scale = in.ScalingFactor();
    ASSERT_GT(scale, 0);
    const Vec3 start = PlayerAt();
    // A drag of 60 units to the right of where the finger went down, held.
    in.TouchDown(7, {200, 300});
    Frames(1);
    in.TouchMove(7, {200 + 60 / scale, 300});
    Frames(1);
    EXPECT_NEAR(joystick->Value().x, 0.6f, 1e-4f);
    EXPECT_NEAR(joystick->Value().z, 0.0f, 1e-4f);
    Frames(30);
    EXPECT_GT(PlayerAt().x, start.x + 0.5f);
    // A second finger down and dragged the other way does not take the joystick over, neither
    // while the first is held nor after it lifts.
    in.TouchDown(8, {400, 500});
    Frames(1);
    in.TouchMove(8, {400 - 80 / scale, 500});
    Frames(1);
    EXPECT_NEAR(joystick->Value().x, 0.6f, 1e-4f);
    in.TouchUp(7, {200 + 60 / scale, 300});
    Frames(1);
    EXPECT_EQ(joystick->Value(), Vec3(0));
    in.TouchMove(8, {400 - 90 / scale, 500});
    Frames(2);
    EXPECT_EQ(joystick->Value(), Vec3(0));
    in.TouchUp(8, {400 - 90 / scale, 500});
    Frames(1);

    // W and D together: a unit diagonal; released: zero.
    in.SetKey(kiln::Key::W, true);
    in.SetKey(kiln::Key::D, true);
    Frames(1);
    EXPECT_NEAR(glm::length(joystick->Value()), 1.0f, 1e-5f);
    EXPECT_NEAR(joystick->Value().x, joystick->Value().z, 1e-5f);
    const Vec3 before = PlayerAt();
    Frames(30);
    EXPECT_GT(PlayerAt().z, before.z + 0.3f);
    in.SetKey(kiln::Key::W, false);
    in.SetKey(kiln::Key::D, false);
    Frames(1);
    EXPECT_EQ(joystick->Value(), Vec3(0));
    Frames(60);
    EXPECT_EQ(player->CurrentMoveState(), Player::MoveState::Idle);
}

}  // namespace
