// The Machine Yard played with the joystick: bricks from the red producer are handed to the
// chop machine, its halves are carried through the colour gate and handed to the flat machine,
// which presses them into plates of the gate's colour. Checked on the machines' stacks and on
// the event trace.

#include "MachineRun.h"
#include "game/colorgate/MachineColor.h"
#include "game/machines/MachineConverterChop.h"
#include "game/machines/MachineConverterFlat.h"
#include "game/machines/Producer.h"

namespace machines_test {
namespace {

using kiln::Vec3;

class MachineYardPlay : public MachineRun {};

TEST_F(MachineYardPlay, BricksGoThroughTheChopMachineTheGateAndTheFlatMachine) {
    StartOn("Machine Yard");
    MachineConverterChop* chop = world->FindFirst<MachineConverterChop>();
    MachineConverterFlat* flat = world->FindFirst<MachineConverterFlat>();
    MachineColor* gate = world->FindFirst<MachineColor>();
    Producer* red = nullptr;
    for (Producer* p : world->FindAll<Producer>())
        if (p->Owner().Name() == "Red Producer") red = p;
    ASSERT_TRUE(chop && flat && gate && red);
    Frames(240);

    // Two red bricks off the red producer's stack.
    const Vec3 redOut = red->outputInventory->GetTransform().Position();
    ASSERT_TRUE(WalkTo(redOut, 0.6f));
    ASSERT_TRUE(RunUntil([&] { return carried->StackCount() >= 2; }, 120));
    // Keep the story short: exactly two.
    for (Brick* extra = nullptr; carried->StackCount() > 2 && carried->TryRemoveTopItem(extra);)
        kiln::Destroy(&extra->Owner());
    const int bricks = carried->StackCount();
    ASSERT_EQ(bricks, 2);

    // Stand at the chop machine's input until both are handed over; the halves come out.
    MachineInventory* chopIn = chop->inputInventory.Get();
    MachineInventory* chopOut = chop->outputInventory.Get();
    ASSERT_TRUE(WalkTo(chopIn->GetTransform().Position() + Vec3(0, 0, 1.6f), 0.3f));
    ASSERT_TRUE(RunUntil([&] { return carried->StackCount() == 0; }, 300))
        << carried->StackCount() << " still carried";
    ASSERT_TRUE(RunUntil([&] { return chopOut->StackCount() == 2 * bricks; }, 600));
    for (Brick* half : chopOut->Items()) EXPECT_EQ(half->BrickSize(), Vec3(2, 3, 2));

    // Round the machine's body to its output and pick the halves up.
    ASSERT_TRUE(WalkTo(chopOut->GetTransform().Position() + Vec3(0, 0, 1.8f), 0.3f));
    ASSERT_TRUE(WalkTo(chopOut->GetTransform().Position(), 0.4f));
    ASSERT_TRUE(RunUntil([&] { return carried->StackCount() == 2 * bricks; }, 120));

    // Through the gate, front to back: every carried half takes the gate's colour.
    const Vec3 g = gate->GetTransform().Position();
    ASSERT_TRUE(WalkTo(g + Vec3(0, 0, 2.5f), 0.3f));
    ASSERT_TRUE(WalkTo(g + Vec3(0, 0, -2.5f), 0.3f));
    ASSERT_EQ(trace.Named("repainted").size(), 1u);
    for (Brick* b : carried->Items()) EXPECT_EQ(b->Color(), gate->color->color);

    // Hand them to the flat machine: plates of the gate's colour.
    MachineInventory* flatIn = flat->inputInventory.Get();
    MachineInventory* flatOut = flat->outputInventory.Get();
    ASSERT_TRUE(WalkTo(flatIn->GetTransform().Position() + Vec3(0, 0, 1.6f), 0.3f));
    ASSERT_TRUE(RunUntil([&] { return carried->StackCount() == 0; }, 400));
    ASSERT_TRUE(RunUntil([&] { return flatOut->StackCount() == 2 * bricks; }, 900));
    for (Brick* plate : flatOut->Items()) {
        EXPECT_NEAR(plate->BrickSize().y, 0.9f, 1e-5f);
        EXPECT_EQ(plate->Color(), gate->color->color);
    }

    int chops = 0, presses = 0;
    for (const auto& e : trace.Named("converted")) {
        chops += e["machine"] == "chop";
        presses += e["machine"] == "flat";
    }
    EXPECT_EQ(chops, bricks);
    EXPECT_EQ(presses, 2 * bricks);
    EXPECT_GE(trace.Named("handed_over").size(), static_cast<std::size_t>(3 * bricks));
}

}  // namespace
}  // namespace machines_test
