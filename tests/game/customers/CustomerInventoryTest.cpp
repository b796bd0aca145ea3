// The counter stack: what it accepts while bricks are in flight, how landings lower the lines,
// and where landed bricks rest.

#include "SpotFixture.h"
#include "kiln/core/Routine.h"

namespace customers_test {
namespace {

// Stands in for a brick's flight: it looks at the flag once per frame and ends when the flag is
// true. The pointer is taken by value, so the flag lives as long as the routine does.
kiln::Routine HoldUntil(std::shared_ptr<bool> release) {
    while (!*release) co_await kiln::NextFrame();
}

class CounterTest : public SpotTest {
protected:
    // The counter gets a position and a turn away from the defaults, so the pose test can tell a
    // placed brick from an untouched one.
    void SetUp() override {
        SpotTest::SetUp();
        kiln::SceneObject& o = world.CreateObject("Counter");
        o.GetTransform().SetPositionAndRotation({1, 1, 2}, kiln::AngleAxis(30, {0, 1, 0}));
        counter = &o.AddComponent<CustomerInventory>();
        counter->stackChanged.AddListener(
            kiln::Delegate<void()>::Lambda(static_cast<const void*>(this), 1, [this] {
                // The watched amount is read inside the callback, which shows whether the line was
                // lowered before or after listeners hear. -2 means no line was watched.
                ++changes;
                seenAmount = watched ? watched->amount : -2;
            }));
    }
    // The colour is passed apart from the brick, so a line can want one brick's size in another
    // colour. The returned order is the one the counter holds.
    OrderPtr Line(int amount, Brick& like, kiln::Color color) {
        auto order = std::make_shared<Order>(amount, kiln::Ref<Brick>(&like), color);
        counter->AddOrder(order);
        return order;
    }
    // The brick stays in flight until the returned flag is set and a frame has run.
    std::shared_ptr<bool> Fly(Brick& brick) {
        auto release = std::make_shared<bool>(false);
        counter->AddItem(brick, HoldUntil(release));
        return release;
    }
    int changes = 0;
    OrderPtr watched;  ///< the line whose amount listeners of stackChanged record
    int seenAmount = -2;
};

TEST_F(CounterTest, WithoutLinesEveryBrickIsRefused) {
    EXPECT_FALSE(counter->Accepts(Red()));
    EXPECT_FALSE(counter->Accepts(Blue()));
}

// Room is the amount wanted less the bricks in flight: 2 - 0, 2 - 1, then 2 - 2 = 0. A landing
// lowers both numbers, 1 - 1, so it opens no new room.
TEST_F(CounterTest, BricksInFlightCountAgainstTheLine) {
    Brick& red = Red();
    OrderPtr line = Line(2, red, red.Color());
    EXPECT_TRUE(counter->Accepts(Red()));
    auto first = Fly(Red());
    EXPECT_TRUE(counter->Accepts(Red()));
    auto second = Fly(Red());
    EXPECT_FALSE(counter->Accepts(Red())) << "2 wanted, 2 in flight";

    *first = true;
    Frames(1);
    EXPECT_EQ(line->amount, 1);
    EXPECT_FALSE(counter->Accepts(Red())) << "1 wanted, 1 in flight";
    *second = true;
    Frames(1);
    EXPECT_EQ(line->amount, 0);
    EXPECT_FALSE(counter->Accepts(Red()));
    EXPECT_EQ(counter->StackCount(), 2);
}

TEST_F(CounterTest, OnlyTheLinesSizeAndColourAreTaken) {
    Brick& red = Red();
    Line(3, red, red.Color());
    Brick& blue = Blue();
    EXPECT_FALSE(counter->Accepts(blue)) << "another size and colour";
    blue.SetColor(red.Color());
    EXPECT_FALSE(counter->Accepts(blue)) << "the right colour in another size";
    Brick& green = Red();
    green.SetColor(kiln::Color{0, 1, 0, 1});
    EXPECT_FALSE(counter->Accepts(green)) << "the right size in another colour";
    // A brick of the line's size flying in counts whatever its colour.
    Fly(green);
    // With the green brick this makes three in flight against three wanted, so a matching red is
    // refused though only two reds are coming.
    Fly(Red());
    Fly(Red());
    EXPECT_FALSE(counter->Accepts(Red()));
}

TEST_F(CounterTest, ALandingLowersTheFirstLineOfItsSizeBeforeListenersHear) {
    Brick& red = Red();
    Brick& blue = Blue();
    OrderPtr blueLine = Line(2, blue, blue.Color());
    OrderPtr redGreen = Line(2, red, kiln::Color{0, 1, 0, 1});
    OrderPtr redRed = Line(2, red, red.Color());
    watched = redGreen;
    // Without a routine the brick lands within the call. The blue line is passed over for its
    // size, and the green one goes from 2 to 1 because it was added before the red.
    counter->AddItem(Red());  // sizes only: the green line of red's size is lowered
    EXPECT_EQ(redGreen->amount, 1);
    EXPECT_EQ(redRed->amount, 2);
    EXPECT_EQ(blueLine->amount, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seenAmount, 1);  // already lowered when the stack tells its listeners

    // The test's own pointers keep the removed orders alive, so their amounts can still be
    // checked.
    counter->ClearOrders();
    counter->AddItem(Red());  // no line left: nothing changes, the stack still tells
    EXPECT_EQ(redGreen->amount, 1);
    EXPECT_EQ(changes, 2);
}

// Both bricks are expected at the same point, with the counter's turn and as its children: landed
// bricks are not piled up.
TEST_F(CounterTest, LandedBricksAllRestAtTheStacksOwnPose) {
    Brick& red = Red();
    Line(3, red, red.Color());
    Brick& a = Red();
    Brick& b = Red();
    counter->AddItem(a);
    counter->AddItem(b);
    for (Brick* brick : {&a, &b}) {
        Vec3 p = brick->GetTransform().Position();
        EXPECT_NEAR(p.x, 1, 1e-4f);
        EXPECT_NEAR(p.y, 1, 1e-4f);
        EXPECT_NEAR(p.z, 2, 1e-4f);
        EXPECT_NEAR(brick->GetTransform().EulerAnglesWorld().y, 30, 1e-3f);
        EXPECT_EQ(brick->Owner().Parent(), &counter->Owner());
    }
}

TEST_F(CounterTest, StatusIsASnapshotOfSharedLines) {
    Brick& red = Red();
    OrderPtr line = Line(2, red, red.Color());
    auto status = counter->GetStatus();
    // Clearing empties the counter's list but not the vector already returned. Its entries still
    // point to the shared orders, so a change made through line shows in status.
    counter->ClearOrders();
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0], line);
    line->amount = 0;
    EXPECT_EQ(status[0]->amount, 0);
}

}  // namespace
}  // namespace customers_test
