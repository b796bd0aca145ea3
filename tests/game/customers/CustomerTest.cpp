// The customer on its own: when it is sent somewhere, what its arrival does, and its walk
// animation.

#include "SpotFixture.h"

namespace customers_test {
namespace {

// Places one real customer at the origin and records what its Arrived event delivers. The listener
// samples object state and walk speed inside the event, because an exiting customer is already
// gone when the frame returns to the test.
class CustomerTest : public SpotTest {
protected:
    void SetUp() override {
        SpotTest::SetUp();
        customer = &Place<Customer>("customers/Customer.json#customer", {0, 0, 0});
        customer->Arrived.AddListener(
            kiln::Delegate<void(Customer*)>::Lambda(static_cast<const void*>(this), 1, [this](Customer* c) {
                arrivals.push_back(c);
                aliveAtArrival = !c->Owner().IsDestroyed();
                walkSpeedAtArrival = WalkSpeed();
            }));
        ref = kiln::Ref<Customer>(customer);
        Frames(1);
    }
    // Counts from the moment of the call, so an earlier arrival does not satisfy it; false if none
    // comes within `seconds` of game time.
    bool Arrive(double seconds = 10) {
        const std::size_t before = arrivals.size();
        return RunUntil([&] { return arrivals.size() > before; }, seconds);
    }
    float WalkSpeed() const { return customer->animator->GetFloat("WalkSpeed"); }

    Customer* customer = nullptr;
    kiln::Ref<Customer> ref;
    std::vector<Customer*> arrivals;
    bool aliveAtArrival = false;
    float walkSpeedAtArrival = -1;
};

TEST_F(CustomerTest, AFirstPositionAtTheOriginSendsItNowhere) {
    customer->GetTransform().SetPosition({3, 0, 0});
    // Equals the wanted position the customer starts with, so it is no change, even though the
    // customer now stands 3 units away.
    customer->UpdateWantedPosition({0, 0, 0});
    EXPECT_FALSE(customer->character->HasPath());
    EXPECT_FALSE(Arrive(3));
}

TEST_F(CustomerTest, ArrivingWhileEnteringRaisesArrivedAndItStays) {
    customer->UpdateWantedPosition({0, 0, 4});
    ASSERT_TRUE(customer->character->HasPath());
    RunSeconds(0.5);
    const float midWalk = customer->character->RemainingDistance();
    EXPECT_GT(WalkSpeed(), 0);
    EXPECT_FLOAT_EQ(WalkSpeed(), customer->character->CurrentSpeed());
    // Told again where it already heads: the walk goes on, it does not start over.
    customer->UpdateWantedPosition({0, 0, 4});
    // No frame runs between the two readings, so a difference could only come from the repeated
    // call.
    EXPECT_FLOAT_EQ(customer->character->RemainingDistance(), midWalk);
    ASSERT_TRUE(Arrive());
    EXPECT_EQ(arrivals, (std::vector<Customer*>{customer}));
    // Another 30 frames, half a second, give a wrong removal or a second arrival time to show.
    Frames(30);
    EXPECT_TRUE(ref);
    EXPECT_EQ(arrivals.size(), 1u);
    EXPECT_NEAR(customer->GetTransform().Position().z, 4, 0.1f);
}

TEST_F(CustomerTest, ArrivingWhileExitingRaisesArrivedThenRemovesIt) {
    customer->UpdateWantedPosition({4, 0, 0});
    RunSeconds(0.6);
    customer->SetCurrentState(Customer::State::Exiting);
    // Read before any exiting frame runs; the animator must still hold this value on arrival.
    const float frozen = WalkSpeed();
    EXPECT_GT(frozen, 0);
    ASSERT_TRUE(Arrive());
    EXPECT_TRUE(aliveAtArrival) << "Arrived comes before the customer is destroyed";
    EXPECT_FLOAT_EQ(walkSpeedAtArrival, frozen) << "no walk speed while exiting";
    EXPECT_FALSE(ref) << "removed at the end of the frame it arrived in";
}

}  // namespace
}  // namespace customers_test
