// The tower on the real content: the tower yard level played headless. Its top is a special
// brick that only the special machine makes: the player feeds the machine, picks the special
// brick up from its output and builds the tower with it.

#include <algorithm>
#include <vector>

#include "../spine/GameRun.h"
#include "game/construct/Construct.h"
#include "game/machines/MachineConverterSpecial.h"
#include "game/machines/MachineInventory.h"
#include "game/player/Player.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/content/Instantiate.h"

namespace {

using kiln::Vec3;

class TowerYard : public spinetest::GameRun {
protected:
    /// The tower yard is not in the shipped list yet (the auto-player can't finish it): the
    /// test puts it at the end of the list, before "Main" is built.
    int AppendTowerYard() {
        LevelGenerator& generator = Generator();
        Level* yard = store->Template<Level>("levels/TowerYard.json");
        EXPECT_NE(yard, nullptr);
        generator.levels.emplace_back(yard);
        return static_cast<int>(generator.levels.size());
    }

    void StartTowerYard() {
        Start();
        const int number = AppendTowerYard();
        End(false);
        WriteSavedLevel(number);
        Start();
        AppendTowerYard();
        ASSERT_TRUE(RunUntilLevelBuilt());
        Frames(2);
        tower = world->FindFirst<Construct>();
        machine = world->FindFirst<MachineConverterSpecial>();
        player = world->FindFirst<Player>();
        joystick = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
        ASSERT_TRUE(tower && machine && player && joystick);
        carried = player->GetInventory();
    }

    Vec3 PlayerAt() const { return player->GetTransform().Position(); }

    /// Steers toward `target` on the ground until within `near` of it, then lets go and stands
    /// until the character is idle. False when it did not get there in time.
    bool WalkTo(Vec3 target, float near = 0.3f) {
        for (int i = 0; i < 900; ++i) {
            Vec3 d = target - PlayerAt();
            d.y = 0;
            if (glm::length(d) < near) {
                joystick->SetValue(Vec3(0));
                for (int j = 0; j < 60 && player->CurrentMoveState() != Player::MoveState::Idle; ++j)
                    Frames(1);
                return true;
            }
            joystick->SetValue(glm::normalize(d));
            Frames(1);
        }
        joystick->SetValue(Vec3(0));
        return false;
    }

    /// Steps frames until `done` or `limit` frames; true when `done` held.
    template <class Done>
    bool RunUntil(Done done, int limit = 1200) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }

    Construct* tower = nullptr;
    MachineConverterSpecial* machine = nullptr;
    Player* player = nullptr;
    PlayerInventory* carried = nullptr;
    Kelvo::Base::Vector3Value* joystick = nullptr;
};

TEST_F(TowerYard, TheSpecialMachineMakesTheTowersTopAndTheTowerIsComplete) {
    StartTowerYard();
    const std::vector<OrderPtr> lines = tower->inventory->GetStatus();
    ASSERT_EQ(lines.size(), 2u);
    const OrderPtr special = lines[1];
    ASSERT_TRUE(special->brick && special->brick->IsSpecial());
    // The machine, placed before the tower, heard the tower's special order.
    EXPECT_EQ(machine->OutputFab(), special->brick.Get());
    EXPECT_EQ(machine->OutputColor(), special->color);

    // Carry the tower's walls and a batch for the machine.
    Brick* wall = store->Template<Brick>("bricks/brick-2x3x4.json#brick");
    ASSERT_NE(wall, nullptr);
    const int batch = machine->MaxBricks();
    for (int i = 0; i < lines[0]->amount + batch; ++i)
        carried->AddItem(kiln::Instantiate(*wall, nullptr, PlayerAt(), kiln::QuatIdentity));

    // Feed the machine: its intake takes one batch, and the special brick lands in its output.
    ASSERT_TRUE(WalkTo(machine->inputInventory->GetTransform().Position()));
    ASSERT_TRUE(RunUntil([&] { return carried->StackCount() == lines[0]->amount; }));
    MachineInventory* output = machine->outputInventory.Get();
    ASSERT_TRUE(RunUntil([&] { return output->StackCount() == 1; }, 600)) << "the special brick is made";
    Brick* top = output->Items().front();
    EXPECT_TRUE(top->IsSpecial());
    EXPECT_TRUE(tower->inventory->Accepts(*top)) << "it is the brick the tower wants";

    // Round the machine to its output, pick the special brick up, and take everything to the tower.
    const Vec3 out = output->GetTransform().Position();
    ASSERT_TRUE(WalkTo(Vec3(PlayerAt().x, 0, out.z - 3)));
    ASSERT_TRUE(WalkTo(Vec3(out.x, 0, out.z - 3)));
    ASSERT_TRUE(WalkTo(out, 0.5f));
    ASSERT_TRUE(RunUntil([&] { return top->GetTransform().IsChildOf(carried->GetTransform()); }, 120));
    const Vec3 front = tower->GetTransform().Position() + Vec3(0, 0, -3.2f);
    ASSERT_TRUE(WalkTo(Vec3(out.x, 0, front.z)));
    ASSERT_TRUE(WalkTo(front));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Hurray"); }))
        << "carrying " << carried->StackCount() << ", giving to "
        << (carried->Receiver() ? carried->Receiver()->Owner().Name() : "nothing") << ", walls wanted "
        << lines[0]->amount << ", special wanted " << special->amount;

    EXPECT_TRUE(tower->IsComplete());
    EXPECT_EQ(special->amount, 0);
    EXPECT_EQ(top->GetTransform().Parent(), &tower->inventory->GetTransform());
    const Brick* topPlace = tower->blueprint->Places().back().brick.Get();
    EXPECT_LT(glm::distance(top->GetTransform().Position(), topPlace->GetTransform().Position()), 1e-4f);
    EXPECT_EQ(carried->StackCount(), 0);
}

}  // namespace
