// The customer yard as a player meets it: the level's own spot, producers and player, steered
// through the joystick value; one load of bricks serves three customers in a row.

#include <algorithm>
#include <vector>

#include "game/bricks/BrickMatch.h"
#include "game/customers/CustomerSpot.h"
#include "game/machines/MachineInventory.h"
#include "tests/support/YardRun.h"

namespace {

using kiln::Vec3;

class CustomerYard : public gametest::YardRun {
protected:
    void StartCustomerYard() {
        StartYard("Customer Yard");
        if (HasFatalFailure()) return;
        spot = world->FindFirst<CustomerSpot>();
        for (MachineInventory* m : world->FindAll<MachineInventory>())
            if (m->IsOutput()) (m->Owner().Parent()->Name() == "Red Producer" ? red : blue) = m;
        ASSERT_TRUE(spot && red && blue);
    }

    /// Carried bricks of the colour of the bricks on `from` when the yard was started.
    int Carrying(const MachineInventory& from) const {
        const kiln::Color c = &from == red ? redColor : blueColor;
        int n = 0;
        for (Brick* b : carried->Items()) n += SameColor(b->Color(), c);
        return n;
    }

    CustomerSpot* spot = nullptr;
    MachineInventory* red = nullptr;
    MachineInventory* blue = nullptr;
    kiln::Color redColor, blueColor;
};

TEST_F(CustomerYard, OneLoadServesThreeCustomersInARowAndTheLineMovesUp) {
    StartCustomerYard();
    Frames(60 * 11);  // both producers fill their stacks; three customers queue
    ASSERT_EQ(spot->Line().size(), 3u);
    ASSERT_GE(red->StackCount(), 4);
    ASSERT_GE(blue->StackCount(), 2);
    redColor = red->Items().front()->Color();
    blueColor = blue->Items().front()->Color();

    // The orders ask for 2 red, 2 blue and 2 red bricks.
    ASSERT_TRUE(WalkToward(red->GetTransform().Position(), [&] { return Carrying(*red) >= 4; }));
    ASSERT_TRUE(WalkToward(blue->GetTransform().Position(), [&] { return Carrying(*blue) >= 2; }));
    const Vec3 desk = spot->inventory->GetTransform().Position();
    ASSERT_TRUE(WalkTo({desk.x - 3.5f, 0, desk.z - 1.8f})) << PlayerAt().x << " " << PlayerAt().z;
    ASSERT_TRUE(WalkTo({desk.x + 0.5f, 0, desk.z - 1.8f}));
    // Walking into a stack takes as much of its column as the pick-up reaches, often more
    // than the orders want; what they don't take stays on the back.
    const int carriedBefore = carried->StackCount();

    // Record who is served, and where the customer behind stands before and after.
    std::vector<kiln::Ref<Customer>> servedInTurn;
    Customer* second = spot->Line()[1];
    bool secondWaitedAtPlaceOne = false, secondShopped = false;
    auto watch = [&] {
        for (Customer* c : world->FindAll<Customer>())
            if (c->CurrentState() == Customer::State::Exiting &&
                std::none_of(servedInTurn.begin(), servedInTurn.end(), [&](auto& r) { return r.Get() == c; }))
                servedInTurn.emplace_back(c);
        if (servedInTurn.empty() && !second->character->HasPath()) {
            Vec3 p = second->GetTransform().Position(), place = spot->Place(1);
            secondWaitedAtPlaceOne |= std::hypot(p.x - place.x, p.z - place.z) < 0.2f;
        }
        if (!spot->Line().empty() && spot->Line()[0] == second &&
            second->CurrentState() == Customer::State::Shopping) {
            Vec3 p = second->GetTransform().Position(), place = spot->Place(0);
            secondShopped = std::hypot(p.x - place.x, p.z - place.z) < 0.2f;
        }
        return servedInTurn.size() >= 3;
    };
    for (int i = 0; i < 60 * 40 && !watch(); ++i) Frames(1);

    ASSERT_EQ(servedInTurn.size(), 3u) << "orders begun: " << spot->TotalOrders();
    EXPECT_EQ(servedInTurn[1].Get(), second);
    EXPECT_TRUE(secondWaitedAtPlaceOne);
    EXPECT_TRUE(secondShopped) << "the second customer moved up to the counter and shopped there";
    EXPECT_EQ(carried->StackCount(), carriedBefore - 6) << "the three orders took 6 of the carried bricks";
    EXPECT_EQ(spot->inventory->StackCount(), 0);
    // The yard keeps going: a fourth customer comes to the counter for the first row again.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 60 * 20; ++i, Frames(1))
            if (spot->TotalOrders() == 4) return true;
        return false;
    }());
    ASSERT_FALSE(spot->inventory->GetStatus().empty());
    EXPECT_EQ(spot->inventory->GetStatus()[0]->amount, 2);
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning, ""), 0);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, ""), 0);
}

}  // namespace
