// What the auto-player derives from a customer's wish on the real content: the Press Yard's
// first customer asks for red plates, which only the flat machine makes from halves, which only
// the chop machine makes from the producer's bricks. And a machine the game does not have, made
// up here, that the auto-player plans through only because it states its product.

#include <algorithm>
#include <string>
#include <vector>

#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/CustomerRule.h"
#include "game/autoplay/MachineChain.h"
#include "game/customers/CustomerInventory.h"
#include "game/machines/MachineConverterChop.h"
#include "game/machines/MachineConverterFlat.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Routine.h"
#include "tests/support/GameRun.h"

namespace {

class MachineChainRun : public gametest::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        StartOnLevelNamed("Press Yard");
        counter = world->FindFirst<CustomerInventory>();
        chop = world->FindFirst<MachineConverterChop>();
        flat = world->FindFirst<MachineConverterFlat>();
        ASSERT_TRUE(counter && chop && flat);
        for (int i = 0; i < 600 && counter->GetStatus().empty(); ++i) Frames(1);
        ASSERT_FALSE(counter->GetStatus().empty()) << "the first customer is at the counter";
        red = Made("bricks/brick-2x3x4.json#brick");
        half = Made("bricks/brick-2x3x2.json#brick");
        ASSERT_TRUE(red && half);
    }

    /// A brick of the template at `path`, made out of sight: a template's colour is only read
    /// off its material once it is made.
    Brick* Made(const std::string& path) {
        Brick* fab = store->Template<Brick>(path);
        return fab ? &kiln::Instantiate(*fab, nullptr, kiln::Vec3(0, -50, 0), kiln::QuatIdentity) : nullptr;
    }

    std::vector<Demand> Demands(const std::vector<Brick*>& carried = {}) {
        std::vector<Demand> out;
        CustomerRule().AddDemands(CurrentLevel()->Owner(), out);
        MachineChain(CurrentLevel()->Owner()).AddDemands(carried, out);
        return out;
    }

    /// The demand of `intake` that wants bricks like `brick`, if any.
    static const Demand* Wanting(const std::vector<Demand>& demands, const MachineInventory* intake,
                                 const Brick& brick) {
        auto d = std::find_if(demands.begin(), demands.end(), [&](const Demand& x) {
            return x.receiver == intake && x.Wants(BrickKind::Of(brick));
        });
        return d == demands.end() ? nullptr : &*d;
    }

    CustomerInventory* counter = nullptr;
    MachineConverterChop* chop = nullptr;
    MachineConverterFlat* flat = nullptr;
    Brick* red = nullptr;
    Brick* half = nullptr;
};

TEST_F(MachineChainRun, APlateWishMakesTheFlatWantHalvesAndTheChopWantOneBrickForTwo) {
    const std::vector<Demand> demands = Demands();
    ASSERT_FALSE(demands.empty());
    EXPECT_EQ(demands[0].receiver, counter);
    EXPECT_EQ(demands[0].count, 2);

    const Demand* pressing = Wanting(demands, flat->inputInventory.Get(), *half);
    ASSERT_NE(pressing, nullptr) << "red halves press into red plates";
    EXPECT_EQ(pressing->count, 2);

    const Demand* chopping = Wanting(demands, chop->inputInventory.Get(), *red);
    ASSERT_NE(chopping, nullptr);
    EXPECT_EQ(chopping->count, 1) << "one brick gives both halves";
    EXPECT_EQ(Wanting(demands, chop->inputInventory.Get(), *half), nullptr) << "a half chops into quarters";

    // The other way round works too: a long plate pressed from a whole brick chops into two.
    Brick* longPlate = Made("bricks/plate-2x4.json#brick");
    ASSERT_NE(longPlate, nullptr);
    const Demand* longPlates = Wanting(demands, chop->inputInventory.Get(), *longPlate);
    ASSERT_NE(longPlates, nullptr);
    EXPECT_EQ(longPlates->count, 1);
    EXPECT_NE(Wanting(demands, flat->inputInventory.Get(), *red), nullptr);

    Brick* blue = Made("bricks/brick-2x3x2-blue.json#brick");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(Wanting(demands, flat->inputInventory.Get(), *blue), nullptr)
        << "the customer wants red and nothing here paints";
}

TEST_F(MachineChainRun, BricksOnTheirWayTakeTheirPlaceInTheChain) {
    // Carrying two red halves covers what the flat machine lacks: nothing to chop for it.
    std::vector<Demand> demands = Demands({half, Made("bricks/brick-2x3x2.json#brick")});
    EXPECT_NE(Wanting(demands, flat->inputInventory.Get(), *half), nullptr);
    EXPECT_EQ(Wanting(demands, chop->inputInventory.Get(), *red), nullptr);

    // A brick waiting in the chop's intake will make both halves.
    chop->inputInventory->AddItem(*Made("bricks/brick-2x3x4.json#brick"));
    demands = Demands();
    const Demand* pressing = Wanting(demands, flat->inputInventory.Get(), *half);
    ASSERT_NE(pressing, nullptr);
    EXPECT_EQ(pressing->count, 2);
    EXPECT_EQ(Wanting(demands, chop->inputInventory.Get(), *red), nullptr);
}

/// A stamp: presses a brick into a plate of half its depth in one work, in the brick's colour
/// (what the chop and then the flat machine make of it, in one go). Nothing but its own
/// statement tells the auto-player so.
class StampMachine : public MachineConverter {
    KILN_OBJECT(StampMachine, MachineConverter)
public:
    static kiln::Vec3 StampSize(kiln::Vec3 size) {
        return MachineConverterFlat::PlateSize(MachineConverterChop::HalfSize(size));
    }
    std::optional<BrickKind> ProductOf(const BrickKind& in) const override {
        return Resized(in, StampSize(in.size));
    }

    std::vector<kiln::Vec3> stamped;  ///< the sizes of the bricks it pressed
    int made = 0;

protected:
    kiln::Routine DoWorkCo(kiln::Ref<Brick> brick) override {
        co_await kiln::WaitSeconds(0.5f);
        Brick* input = brick.Get();
        if (!input) co_return;
        const kiln::Vec3 size = input->BrickSize();
        const kiln::Color color = input->Color();
        stamped.push_back(size);
        kiln::Destroy(&input->Owner());
        Brick* fab = nullptr;
        MachineInventory* output = OutputOrLog();
        if (!TryGetBrickFab(StampSize(size), fab) || !output) co_return;
        Brick& plate =
            kiln::Instantiate(*fab, &GetTransform(), output->GetTransform().Position(), kiln::QuatIdentity);
        plate.SetColor(color);
        output->AddItem(plate);
        ++made;
    }
};

/// The Press Yard with the stamp in the flat machine's place: same stacks, its intake taking
/// any brick. Plates now come only from whole bricks stamped; halves still only from the chop.
class StampRun : public MachineChainRun {
protected:
    void SetUp() override {
        MachineChainRun::SetUp();
        if (HasFatalFailure()) return;
        flat->SetEnabled(false);
        stamp = &flat->Owner().AddComponent<StampMachine>();
        stamp->inputInventory = flat->inputInventory;
        stamp->outputInventory = flat->outputInventory;
        stamp->inputInventory->acceptedBricks.clear();
    }

    StampMachine* stamp = nullptr;
};

TEST_F(StampRun, ItsIntakeIsWantedForWholeBricksAndNothingIsChoppedForPlates) {
    const std::vector<Demand> demands = Demands();
    const Demand* stamping = Wanting(demands, stamp->inputInventory.Get(), *red);
    ASSERT_NE(stamping, nullptr) << "a red brick stamps into the red plate the customer wants";
    EXPECT_EQ(stamping->count, 2);
    EXPECT_EQ(Wanting(demands, stamp->inputInventory.Get(), *half), nullptr)
        << "a half stamps into a short plate";
    EXPECT_EQ(Wanting(demands, chop->inputInventory.Get(), *red), nullptr) << "no plate comes of halves now";
}

TEST_F(StampRun, TheAutoPlayerFinishesTheLevelThroughIt) {
    std::vector<LevelReport> reports;
    world->Service<AutoPlayer>().onLevelReport = [&](const LevelReport& r) { reports.push_back(r); };
    const double until = world->GetClock().Time() + 300;
    while (reports.empty() && world->GetClock().Time() < until) Frames(1);
    ASSERT_EQ(reports.size(), 1u) << "the level did not end in 300 s";
    EXPECT_EQ(reports[0].result, "done") << reports[0].Line();
    // Six plates ordered (two, then four), every one stamped from a whole brick.
    EXPECT_GE(stamp->made, 6);
    for (kiln::Vec3 size : stamp->stamped) EXPECT_TRUE(SameBrickSize(size, red->BrickSize()));
}

}  // namespace
