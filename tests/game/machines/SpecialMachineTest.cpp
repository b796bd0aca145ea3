// The special machine from its content template, in the running game: the counter sign, the
// intake refusing while the batch is full and reopening, the special brick in the order's
// colour, orders that change or are ignored, a batch completed before any order, and the
// subscription to the bus.

#include <memory>

#include "MachineRun.h"
#include "game/events/SpecialOrderChanged.h"
#include "game/machines/MachineConverterSpecial.h"
#include "game/machines/MachineSpecialInInventory.h"
#include "game/orders/Order.h"
#include "kelvo/base/events/CentralBus.h"

namespace machines_test {
namespace {

using Kelvo::Events::CentralBus;
using Kelvo::Events::SpecialOrderChanged;

// Fixture for the special machine: SetUp boots the default level and places one machine, then
// tests drive it from two sides, orders through the bus with Announce and bricks through the
// intake with Feed. Results are read from the sign, the icon, the two stacks and the trace. Times
// are counted in frames of 1/60 s, so 0.3 s is 18 frames.
class SpecialMachine : public MachineRun {
protected:
    void SetUp() override {
        MachineRun::SetUp();
        StartOn();
        machine = &Place<MachineConverterSpecial>("machines/SpecialMachine.json", {0, 0, -8});
        // The cast gives null when the template's input is another kind of inventory, and the
        // assertion below then stops the test.
        intake = dynamic_cast<MachineSpecialInInventory*>(machine->inputInventory.Get());
        out = machine->outputInventory.Get();
        ASSERT_TRUE(intake && out && machine->brickCountTxt && machine->outputIcon);
        Frames(1);  // first frames: subscribed, sign at 0/4, the intake knows its machine
    }

    /// Raises a special order as a construct does.
    void Announce(int amount, const std::string& brickPath, kiln::Color color) {
        // The event gets only a plain pointer, so the fixture holds the order to keep it alive
        // after the raise. Each call replaces the order held before.
        order = std::make_shared<Order>(amount, kiln::Ref<Brick>(store->Template<Brick>(brickPath)), color);
        SpecialOrderChanged e;
        e.order = order.get();
        CentralBus::Raise(e);
    }

    // Puts a brick straight onto the intake with no move routine, so it does not have to fly
    // there. It does not ask Accepts first; a test must itself keep within the batch of four.
    Brick& Feed() {
        Brick& b = MakeBrick("bricks/brick-2x3x2.json#brick", intake->GetTransform().Position());
        intake->AddItem(b);
        return b;
    }

    std::string Sign() const { return machine->brickCountTxt->text; }

    MachineConverterSpecial* machine = nullptr;
    MachineSpecialInInventory* intake = nullptr;
    MachineInventory* out = nullptr;
    std::shared_ptr<Order> order;
    const kiln::Color gold{1, 0.8f, 0.1f, 1};
};

TEST_F(SpecialMachine, FourBricksCountUpOnTheSignThenOneSpecialBrickInTheOrdersColour) {
    EXPECT_EQ(Sign(), "0/4");
    EXPECT_EQ(intake->Max(), 4);
    Announce(1, "bricks/special-4x3x4.json#brick", gold);
    EXPECT_EQ(machine->outputIcon->color, gold);
    EXPECT_EQ(machine->outputIcon->sprite.Get(),
              store->Template<Brick>("bricks/special-4x3x4.json#brick")->Icon());

    std::vector<Brick*> fed;
    for (int i = 0; i < 4; ++i) fed.push_back(&Feed());
    // One work per second; each switches its brick off and counts it.
    std::vector<std::int64_t> counted;
    // Starting from the current text means only changes are recorded: 1/4, 2/4, 3/4 and 4/4 give
    // the four entries.
    std::string shown = Sign();
    ASSERT_TRUE(RunUntil(
        [&] {
            // RunUntil evaluates this once before each frame it steps, so a change is logged with
            // the number of the frame that made it.
            if (Sign() != shown) {
                shown = Sign();
                counted.push_back(Frame());
            }
            return counted.size() == 4;
        },
        400));
    EXPECT_EQ(Sign(), "4/4");
    // One work per second at 1/60 s a frame puts the counts exactly 60 frames apart.
    for (std::size_t i = 1; i < counted.size(); ++i) EXPECT_EQ(counted[i] - counted[i - 1], 60);
    for (Brick* b : fed) {
        EXPECT_FALSE(b->Owner().ActiveSelf()) << "consumed bricks are switched off";
        EXPECT_FALSE(b->Owner().IsDestroyed());
        // A consumed brick has left the intake's hierarchy and hangs under the machine itself.
        EXPECT_EQ(b->GetTransform().Parent(), &machine->GetTransform());
    }
    // The completing work makes the special brick at once: it counts as arriving.
    ASSERT_EQ(out->Count(), 1);
    // The frame of the fourth count is the zero point for the delays below: 18 frames to the
    // sign's reset, 90 to the count's.
    const std::int64_t completed = counted.back();
    auto converted = trace.Named("converted");
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_EQ(converted[0]["machine"], "special");
    EXPECT_EQ(converted[0]["frame"].get<std::int64_t>(), completed);
    EXPECT_EQ(converted[0]["in"].size(), 4u);
    EXPECT_EQ(converted[0]["out"][0]["size"], nlohmann::ordered_json::parse("[4, 3, 4]"));
    EXPECT_EQ(converted[0]["out"][0]["color"], TraceEvent::ColorText(gold));

    // 0.3 s later the sign reads 0/4 (the count is still full); 1.2 s after that it resets.
    Frames(17);
    // No frame has run since the fourth count, so this is frame 17, the last one before the sign
    // changes.
    EXPECT_EQ(Sign(), "4/4");
    Frames(1);
    EXPECT_EQ(Frame() - completed, 18);
    EXPECT_EQ(Sign(), "0/4");
    EXPECT_EQ(machine->BrickCount(), 4);
    // The four bricks have already been worked, so the machine's count alone keeps the intake shut
    // here, although the sign reads 0/4.
    EXPECT_FALSE(intake->Accepts(*fed[0]));
    // 18 + 71 = 89 frames, one short of the reset at 90.
    Frames(71);
    EXPECT_EQ(machine->BrickCount(), 4);
    Frames(1);
    EXPECT_EQ(Frame() - completed, 90);
    EXPECT_EQ(machine->BrickCount(), 0);
    EXPECT_TRUE(intake->Accepts(*fed[0])) << "the intake reopens 1.5 s after the batch";

    // Count included the special brick from the moment it was made; StackCount rises only once it
    // has settled.
    ASSERT_TRUE(RunUntil([&] { return out->StackCount() == 1; }, 120));
    Brick* special = out->Items()[0];
    EXPECT_TRUE(special->IsSpecial());
    EXPECT_EQ(special->Color(), gold);
    EXPECT_EQ(special->BrickSize(), kiln::Vec3(4, 3, 4));
    for (Brick* b : fed) EXPECT_NE(b, special);
    EXPECT_EQ(out->Count(), 1) << "consumed bricks never reach the output";
}

TEST_F(SpecialMachine, TheIntakeRefusesWhileItsBricksAndTheCountReachTheBatch) {
    Announce(1, "bricks/special-2x6x2.json#brick", gold);
    Brick& first = Feed();
    ASSERT_TRUE(RunUntil([&] { return machine->BrickCount() == 1; }, 120));
    EXPECT_FALSE(first.Owner().ActiveSelf());
    Feed();
    Feed();
    // One worked, two in the intake: one more fits, then none.
    Brick& probe = MakeBrick("bricks/brick-2x3x2.json#brick", {0, 0, -12});
    // 1 worked + 2 waiting = 3, below 4. No frame runs between these feeds and checks, so no work
    // can shift the numbers.
    EXPECT_TRUE(intake->Accepts(probe));
    Feed();
    EXPECT_FALSE(intake->Accepts(probe));
    // A brick that is still arriving counts too.
    EXPECT_EQ(intake->Count() + machine->BrickCount(), 4);
}

TEST_F(SpecialMachine, ALaterOrderChangesTheNextBrickAndAnOrderOfNoneIsIgnored) {
    Announce(1, "bricks/special-4x3x4.json#brick", gold);
    const kiln::Color teal{0.1f, 0.7f, 0.7f, 1};
    Announce(2, "bricks/special-2x6x2.json#brick", teal);
    EXPECT_EQ(machine->outputIcon->color, teal) << "the icon changes at once";
    // These two carry another template and colour than the teal order, so accepting either would
    // show in both the icon and OutputFab.
    Announce(0, "bricks/special-4x3x4.json#brick", gold);
    Announce(-1, "bricks/special-4x3x4.json#brick", gold);
    EXPECT_EQ(machine->outputIcon->color, teal);
    EXPECT_EQ(machine->OutputFab(), store->Template<Brick>("bricks/special-2x6x2.json#brick"));
    for (int i = 0; i < 4; ++i) Feed();
    ASSERT_TRUE(RunUntil([&] { return out->StackCount() == 1; }, 600));
    Brick* special = out->Items()[0];
    EXPECT_EQ(special->Color(), teal);
    EXPECT_EQ(special->BrickSize(), kiln::Vec3(2, 6, 2));
}

TEST_F(SpecialMachine, ABatchCompleteBeforeAnyOrderKeepsItsBricksAndThrowsNothingUntilOneArrives) {
    std::vector<Brick*> fed;
    for (int i = 0; i < 4; ++i) fed.push_back(&Feed());
    ASSERT_TRUE(RunUntil([&] { return Sign() == "4/4"; }, 400));
    // 180 frames are 3 s, twice the 1.5 s after which a batch that was made resets the count.
    Frames(180);
    EXPECT_EQ(out->Count(), 0);
    EXPECT_EQ(Sign(), "4/4");
    EXPECT_EQ(machine->BrickCount(), 4);
    EXPECT_FALSE(intake->Accepts(*fed[0]));
    for (Brick* b : fed) EXPECT_FALSE(b->Owner().IsDestroyed()) << "the batch's bricks are kept";
    EXPECT_TRUE(trace.Named("converted").empty());

    Announce(1, "bricks/special-4x3x4.json#brick", gold);
    Frames(1);
    ASSERT_EQ(out->Count(), 1) << "the waiting batch is made as soon as an order is there";
    EXPECT_EQ(trace.Named("converted").size(), 1u);
    Frames(18);
    EXPECT_EQ(Sign(), "0/4");
    // The delays run from the frame that made the brick, not from the fourth count: 18 + 72 = 90
    // frames.
    Frames(72);
    EXPECT_EQ(machine->BrickCount(), 0);
}

TEST_F(SpecialMachine, SubscribesWhenMadeAndLeavesTheBusWhenDestroyed) {
    const std::size_t before = CentralBus::Bus()->HandlerCount<SpecialOrderChanged>();
    MachineConverterSpecial& second =
        Place<MachineConverterSpecial>("machines/SpecialMachine.json", {0, 0, 8});
    EXPECT_EQ(CentralBus::Bus()->HandlerCount<SpecialOrderChanged>(), before + 1);
    // An order raised before the machine's first frame (a construct listed before it in the
    // level file starts first) is heard.
    Announce(1, "bricks/special-4x3x4.json#brick", gold);
    EXPECT_EQ(second.OutputColor(), gold);
    ASSERT_TRUE(second.OutputFab());
    Frames(1);
    EXPECT_EQ(CentralBus::Bus()->HandlerCount<SpecialOrderChanged>(), before + 1);
    kiln::Destroy(&second.Owner());
    Frames(1);
    EXPECT_EQ(CentralBus::Bus()->HandlerCount<SpecialOrderChanged>(), before);
    Announce(1, "bricks/special-4x3x4.json#brick", gold);  // reaches only the live machine
    EXPECT_EQ(machine->OutputColor(), gold);
}

TEST_F(SpecialMachine, AnIntakeWithoutAMachineTakesNothingAndSaysSo) {
    // The object is created without a parent, so there is no machine above it to find.
    kiln::SceneObject& o = world->CreateObject("Stray intake");
    MachineSpecialInInventory& stray = o.AddComponent<MachineSpecialInInventory>();
    Frames(1);
    EXPECT_TRUE(log.Contains("no MachineConverterSpecial on it or above it"));
    EXPECT_FALSE(stray.Accepts(MakeBrick("bricks/brick-2x3x2.json#brick", {0, 0, -12})));
}

}  // namespace
}  // namespace machines_test
