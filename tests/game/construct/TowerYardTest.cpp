// The tower on the real content: the tower yard level played headless. Its top is a special
// brick that only the special machine makes: the player feeds the machine, picks the special
// brick up from its output and builds the tower with it.

#include <algorithm>
#include <vector>

#include "game/construct/Construct.h"
#include "game/machines/MachineConverterSpecial.h"
#include "game/machines/MachineInventory.h"
#include "kiln/content/Instantiate.h"
#include "tests/support/YardRun.h"

namespace {

using kiln::Vec3;

class TowerYard : public gametest::YardRun {
protected:
    void StartTowerYard() {
        StartYard("Tower Yard");
        if (HasFatalFailure()) return;
        Frames(2);
        tower = world->FindFirst<Construct>();
        machine = world->FindFirst<MachineConverterSpecial>();
        ASSERT_TRUE(tower && machine);
    }

    /// Walks to `target` and stands until the character is idle, as a player who stops there.
    bool WalkToAndStand(Vec3 target, float near = 0.3f) {
        if (!WalkTo(target, near)) return false;
        RunUntil([&] { return player->CurrentMoveState() == Player::MoveState::Idle; }, 60);
        return true;
    }

    Construct* tower = nullptr;
    MachineConverterSpecial* machine = nullptr;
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
    ASSERT_TRUE(WalkToAndStand(machine->inputInventory->GetTransform().Position()));
    ASSERT_TRUE(RunUntil([&] { return carried->StackCount() == lines[0]->amount; }, 1200));
    MachineInventory* output = machine->outputInventory.Get();
    ASSERT_TRUE(RunUntil([&] { return output->StackCount() == 1; }, 600)) << "the special brick is made";
    Brick* top = output->Items().front();
    EXPECT_TRUE(top->IsSpecial());
    EXPECT_TRUE(tower->inventory->Accepts(*top)) << "it is the brick the tower wants";

    // Round the machine to its output, pick the special brick up, and take everything to the tower.
    const Vec3 out = output->GetTransform().Position();
    ASSERT_TRUE(WalkToAndStand(Vec3(PlayerAt().x, 0, out.z - 3)));
    ASSERT_TRUE(WalkToAndStand(Vec3(out.x, 0, out.z - 3)));
    ASSERT_TRUE(WalkToAndStand(out, 0.5f));
    ASSERT_TRUE(RunUntil([&] { return top->GetTransform().IsChildOf(carried->GetTransform()); }, 120));
    const Vec3 front = tower->GetTransform().Position() + Vec3(0, 0, -3.2f);
    ASSERT_TRUE(WalkToAndStand(Vec3(out.x, 0, front.z)));
    ASSERT_TRUE(WalkToAndStand(front));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Hurray"); }, 1200))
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
