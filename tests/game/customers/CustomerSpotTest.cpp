// The queue at a customer spot on the real spot and customer templates: when customers come,
// where they stand, which order each gets, and the move-up after an order is complete.

#include <cmath>
#include <vector>

#include "SpotFixture.h"
#include "game/bricks/BrickMatch.h"
#include "game/orders/CustomerRequestPart.h"
#include "kiln/nav/NavObstacle.h"
#include "kiln/physics/Describe.h"
#include "kiln/render/TextRenderer.h"

namespace customers_test {
namespace {

std::string BoardText(const CustomerSpot& spot) {
    return spot.request->Parts().at(0)->amountText->text;
}

TEST_F(SpotTest, TheFirstCustomerComesOneFrameAfterTheSpotStarts) {
    MakeSpot(3);
    BuildMesh();
    Frames(1);  // the spot starts: no customer yet, and the per-frame rule makes none
    EXPECT_EQ(spot->TotalCustomers(), 0);
    EXPECT_EQ(world.FindFirst<Customer>(), nullptr);
    EXPECT_FALSE(spot->request->Owner().ActiveSelf());
    Frames(1);
    ASSERT_EQ(spot->TotalCustomers(), 1);
    Customer* c = First();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(&c->Owner().Parent()->GetTransform(), &spot->GetTransform());
    Vec3 at = c->GetTransform().Position(), entrance = spot->customerSpawn->Position();
    EXPECT_NEAR(at.x, entrance.x, 1e-4f);
    EXPECT_NEAR(at.z, entrance.z, 1e-4f);
    EXPECT_NEAR(c->GetTransform().EulerAnglesWorld().y, 180, 1e-3f);
    EXPECT_EQ(c->WantedPosition(), spot->Place(0));
    EXPECT_EQ(c->CurrentState(), Customer::State::Entering);
    EXPECT_GE(spot->CustomerDelay(), 2.0f);
    EXPECT_LE(spot->CustomerDelay(), 5.0f);
}

TEST_F(SpotTest, ALineOfThreeComesOnATimerAlongWorldZWhateverTheSpotsTurn) {
    // Turned a quarter: its desk turns with it, its line still runs along world +z.
    MakeSpot(3, {2, 0, -3}, kiln::AngleAxis(90, {0, 1, 0}));
    BuildMesh();
    std::vector<double> made;
    ASSERT_TRUE(RunUntil([&] {
        if (spot->TotalCustomers() > static_cast<int>(made.size())) made.push_back(Now());
        return made.size() == 3 && LineSettled();
    }));
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t i = 1; i < made.size(); ++i) {
        EXPECT_GE(made[i] - made[i - 1], 2.0 - 1e-6);
        EXPECT_LE(made[i] - made[i - 1], 5.0 + Step);
    }
    const auto line = spot->Line();
    for (int i = 0; i < 3; ++i) {
        Vec3 p = line[static_cast<std::size_t>(i)]->GetTransform().Position();
        EXPECT_NEAR(p.x, 2, 0.2f) << i;
        EXPECT_NEAR(p.z, -3 + 2.0f * i, 0.2f) << i;
    }
    EXPECT_EQ(line[1]->CurrentState(), Customer::State::Entering);  // waits at place 1
    EXPECT_EQ(line[2]->CurrentState(), Customer::State::Entering);
    EXPECT_TRUE(spot->request->Owner().ActiveSelf());
    EXPECT_EQ(BoardText(*spot), "2x");
    EXPECT_EQ(box->TriggerCount("Enter"), 1);

    RunSeconds(20);  // three in line, counting the one at the counter: no fourth
    EXPECT_EQ(spot->TotalCustomers(), 3);
    EXPECT_EQ(world.FindAll<Customer>().size(), 3u);
}

TEST_F(SpotTest, ServingSendsTheCustomerBackAndMovesTheLineUpOnItsTimeline) {
    MakeSpot(3);
    BuildMesh();
    ASSERT_TRUE(RunUntil([&] { return InLine() == 3 && LineSettled(); }));
    const auto before = spot->Line();
    Customer* served = before[0];
    kiln::Ref<Customer> servedRef(served);
    ASSERT_EQ(Wanted(), 2);

    Deliver(1, [&]() -> Brick& { return Red(); });
    EXPECT_EQ(Wanted(), 1);
    EXPECT_EQ(BoardText(*spot), "1x");
    Deliver(1, [&]() -> Brick& { return Red(); });
    // The last wanted brick has landed: in the same call the board is hidden, the counter
    // emptied and its line removed, and the box told "Exit".
    EXPECT_FALSE(spot->request->Owner().ActiveSelf());
    EXPECT_EQ(counter->StackCount(), 0);
    EXPECT_TRUE(counter->GetStatus().empty());
    EXPECT_EQ(InLine(), 2);
    EXPECT_EQ(box->TriggerCount("Exit"), 1);
    EXPECT_EQ(served->CurrentState(), Customer::State::Shopping);
    const double landed = Now();

    ASSERT_TRUE(RunUntil([&] { return box->TriggerCount("Pickup") == 1; }, 1));
    EXPECT_NEAR(Now() - landed, 0.3, Step + 1e-6);
    EXPECT_EQ(served->CurrentState(), Customer::State::Exiting);
    EXPECT_EQ(served->WantedPosition(), spot->customerSpawn->Position());
    EXPECT_EQ(served->animator->TriggerCount("Leave"), 1);
    EXPECT_EQ(before[1]->WantedPosition(), spot->Place(1));  // not yet told to move up

    ASSERT_TRUE(RunUntil([&] { return before[1]->WantedPosition() == spot->Place(0); }, 2));
    EXPECT_NEAR(Now() - landed, 1.5, 2 * Step + 1e-6);
    EXPECT_EQ(before[2]->WantedPosition(), spot->Place(1));

    // The new first customer shops once it reaches the counter; the next row wants blue.
    ASSERT_TRUE(RunUntil([&] { return LineSettled(); }));
    EXPECT_EQ(First(), before[1]);
    EXPECT_EQ(Wanted(), 2);
    EXPECT_TRUE(SameBrickSize(counter->GetStatus()[0]->brick->BrickSize(), Blue().BrickSize()));
    EXPECT_TRUE(spot->request->Owner().ActiveSelf());
    EXPECT_EQ(box->TriggerCount("Enter"), 2);
    // The served customer walked back to the entrance and is gone.
    ASSERT_TRUE(RunUntil([&] { return !servedRef; }));
}

struct ShortLineCase {
    const char* name;
    int maxLine;
};

class ShortLine : public SpotTest, public ::testing::WithParamInterface<ShortLineCase> {};

TEST_P(ShortLine, ANewCustomerComesOnlyWhenTheLineIsEmpty) {
    MakeSpot(GetParam().maxLine);
    BuildMesh();
    ASSERT_TRUE(RunUntil([&] { return LineSettled(); }));
    RunSeconds(8);
    EXPECT_EQ(spot->TotalCustomers(), 1);

    Deliver(2, [&]() -> Brick& { return Red(); });
    EXPECT_EQ(InLine(), 0);
    EXPECT_EQ(spot->TotalCustomers(), 1);
    Frames(1);  // the first per-frame update after the served customer left the line
    ASSERT_EQ(spot->TotalCustomers(), 2);
    Customer* next = First();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->WantedPosition(), spot->Place(0));
    // It walks from the entrance to the counter and shops.
    ASSERT_TRUE(RunUntil([&] { return LineSettled(); }));
    EXPECT_EQ(First(), next);
    EXPECT_EQ(spot->TotalCustomers(), 2);
    EXPECT_EQ(spot->TotalOrders(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortLine,
                         ::testing::Values(ShortLineCase{"MaxLine0", 0}, ShortLineCase{"MaxLine1", 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpotTest, OrderRowsAreUsedInTurnAndRepeat) {
    auto list = std::make_shared<CustomerOrderList>();
    Brick* red = store->Template<Brick>("bricks/brick-2x3x4.json#brick");
    Brick* blue = store->Template<Brick>("bricks/brick-2x3x2-blue.json#brick");
    ASSERT_TRUE(red && blue);
    list->orders.push_back({1, kiln::Ref<Brick>(red), kiln::Ref<kiln::Material>(red->Material())});
    list->orders.push_back({3, kiln::Ref<Brick>(blue), kiln::Ref<kiln::Material>(blue->Material())});
    MakeSpot(1);
    spot->orderList = kiln::Ref<CustomerOrderList>(list.get());
    BuildMesh();
    std::vector<int> amounts;
    for (int served = 0; served < 4; ++served) {
        ASSERT_TRUE(RunUntil([&] { return LineSettled(); })) << served;
        amounts.push_back(Wanted());
        const bool wantsRed = Wanted() == 1;
        Deliver(Wanted(), [&]() -> Brick& { return wantsRed ? Red() : Blue(); });
        EXPECT_TRUE(counter->GetStatus().empty());
    }
    EXPECT_EQ(amounts, (std::vector<int>{1, 3, 1, 3}));
    EXPECT_EQ(spot->TotalOrders(), 4);
}

TEST_F(SpotTest, AMachineBetweenSpotAndEntranceIsWalkedAround) {
    MakeSpot(1);
    const Vec3 entrance = spot->customerSpawn->Position();
    const Vec3 between = (entrance + spot->Place(0)) * 0.5f;
    kiln::SceneObject& machine = Place<kiln::SceneObject>("machines/Producer.json", between);
    BuildMesh();
    Frames(2);
    Customer* c = First();
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->character->Corners().size(), 2u) << "the straight line runs through the machine";
    // The producer's body is 1.6 units square: its centre stays clear of it.
    const Vec3 m = machine.GetTransform().Position();
    float closest = 100;
    ASSERT_TRUE(RunUntil([&] {
        Vec3 p = c->GetTransform().Position();
        closest = std::min(closest, std::max(std::abs(p.x - m.x), std::abs(p.z - m.z)));
        return LineSettled();
    }));
    EXPECT_GT(closest, 0.8f + 0.3f);
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning, ""), 0);
}

TEST_F(SpotTest, APlaceInsideAnObstacleIsWalkedNearAndTheLineStillMovesUp) {
    MakeSpot(2);
    // A crate over place 1: the second customer can't stand there.
    kiln::SceneObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetParent(&level->GetTransform(), false);
    crate.GetTransform().SetPosition(spot->Place(1));
    crate.AddComponent<kiln::NavObstacle>();
    auto& collider = crate.AddComponent<kiln::BoxCollider>();
    collider.SetSize({1, 1, 1});
    collider.SetCenter({0, 0.5f, 0});
    BuildMesh();

    ASSERT_TRUE(RunUntil([&] { return InLine() == 2 && !spot->Line()[1]->character->HasPath(); }));
    Customer* second = spot->Line()[1];
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning, "can't be reached"), 1);
    EXPECT_EQ(
        log.Count(kiln::LogLevel::Warning, "AgentMovement on '" + kiln::ObjectPath(second->Owner()) + "'"),
        1);
    Vec3 p = second->GetTransform().Position(), place = spot->Place(1);
    // Outside the crate's half width and the agent radius, short of a sampling cell.
    EXPECT_GT(std::hypot(p.x - place.x, p.z - place.z), 0.5f + 0.5f - 0.2f) << "outside the crate";
    EXPECT_EQ(second->CurrentState(), Customer::State::Entering);

    auto shopping = [&](Customer* c) {
        return First() == c && c->CurrentState() == Customer::State::Shopping;
    };
    ASSERT_TRUE(RunUntil([&] { return shopping(spot->Line()[0]); }));
    Deliver(2, [&]() -> Brick& { return Red(); });
    ASSERT_TRUE(RunUntil([&] { return shopping(second); }));
    p = second->GetTransform().Position();
    EXPECT_NEAR(p.x, spot->Place(0).x, 0.2f);
    EXPECT_NEAR(p.z, spot->Place(0).z, 0.2f);
    EXPECT_EQ(
        log.Count(kiln::LogLevel::Warning, "AgentMovement on '" + kiln::ObjectPath(second->Owner()) + "'"),
        1);
}

}  // namespace
}  // namespace customers_test
