/*
 * Walks an agent over flat ground one physics step at a time and checks its route, speed, heading
 * and arrival reports. The fixture's listener counts arrivals and notes where the walker stood at
 * that moment; tests set a destination or a path, step the physics and then compare these records.
 * Steps last 0.02 s, which is where the step counts and limits in the tests come from.
 */
#include "../physics/PhysicsFixture.h"
#include "kiln/motion/AgentMovement.h"

namespace kiln::test {
namespace {

// A customer-like agent standing on flat ground at the origin.
class Agent : public PhysicsFixture {
protected:
    Agent() {
        Box(Object("Ground", {0, -0.5f, 0}), {100, 1, 100});
        walker = &Object("Customer", {0, 0, 0});
        auto& capsule = walker->AddComponent<CapsuleCollider>();
        capsule.SetCenter({0, 1, 0});
        Kinematic(*walker);
        agent = &walker->AddComponent<AgentMovement>();
        agent->Arrived().AddListener(Delegate<void()>::Lambda(static_cast<const void*>(nullptr), 1, [this] {
            ++arrivals;
            arrivedAt = walker->GetTransform().Position();
        }));
        StepPhysics(3);
    }
    /// Steps until it arrives (or `limit` steps); returns the steps taken.
    int WalkUntilArrived(int limit = 1000) {
        // Waits for an arrival later than those already counted, so it can be called again for a
        // second walk. It gives -1 when the limit runs out, which is why callers check for a
        // result above 0.
        int start = arrivals;
        for (int i = 1; i <= limit; ++i) {
            StepPhysics();
            if (arrivals != start) return i;
        }
        return -1;
    }
    SceneObject* walker = nullptr;
    AgentMovement* agent = nullptr;
    int arrivals = 0;
    Vec3 arrivedAt{0};
};

TEST_F(Agent, WalksStraightToItsDestinationAndReportsOnce) {
    agent->SetDestination({6, 0, 0});
    float fastest = 0;
    int steps = 0;
    for (; steps < 1000 && arrivals == 0; ++steps) {
        StepPhysics();
        fastest = std::max(fastest, agent->CurrentSpeed());
        EXPECT_NEAR(walker->GetTransform().Position().z, 0.0f, 1e-4f) << "straight line";
    }
    EXPECT_EQ(arrivals, 1);
    // The highest speed seen equals the set speed, so the agent both reaches it and never exceeds
    // it.
    EXPECT_NEAR(fastest, agent->speed, 1e-3f);
    ExpectNear(Flat(arrivedAt), {6, 0, 0}, 1e-3f);
    EXPECT_EQ(agent->CurrentSpeed(), 0.0f);
    EXPECT_FALSE(agent->HasPath());
    // 6 units at 3.5 units/s, speeding up and braking at 8 units/s²: about 2.15 s.
    EXPECT_GT(steps, 100);
    EXPECT_LT(steps, 125);
    StepPhysics(100);
    EXPECT_EQ(arrivals, 1);
    ExpectNear(Flat(walker->GetTransform().Position()), {6, 0, 0}, 1e-3f);
}

TEST_F(Agent, StopsAtTheStoppingDistance) {
    agent->stoppingDistance = 1.5f;
    agent->SetDestination({0, 0, -8});
    ASSERT_GT(WalkUntilArrived(), 0);
    // The walk ends 1.5 units short of the goal: 8 - 1.5 = 6.5.
    ExpectNear(Flat(arrivedAt), {0, 0, -6.5f}, 1e-3f);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}

TEST_F(Agent, TurnsToFaceWhereItWalks) {
    agent->SetDestination({-10, 0, 0});
    // The 10-unit walk lasts over 3 s, so the agent is still on its way when its heading is
    // checked.
    StepPhysics(100);  // 120°/s: two seconds is plenty for a quarter turn
    ExpectNear(walker->GetTransform().Forward(), {-1, 0, 0}, 1e-3f);
}

TEST_F(Agent, NewDestinationStartsANewWalkAndANewArrival) {
    agent->SetDestination({2, 0, 0});
    StepPhysics(20);
    agent->SetDestination({2, 0, 3});  // changed its mind halfway
    ASSERT_GT(WalkUntilArrived(), 0);
    // The first destination was replaced before it was reached, so it reports no arrival.
    EXPECT_EQ(arrivals, 1);
    ExpectNear(Flat(arrivedAt), {2, 0, 3}, 1e-3f);
    agent->SetDestination({0, 0, 0});
    ASSERT_GT(WalkUntilArrived(), 0);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(Agent, DestinationWhereItStandsArrivesAtTheNextStep) {
    agent->SetDestination({0, 0, 0});
    // A result of 1 also shows that `SetDestination` does not report by itself: such an arrival
    // would already be in the starting count and the wait would give -1.
    EXPECT_EQ(WalkUntilArrived(5), 1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(Agent, FollowsAPathCornerByCorner) {
    agent->SetPath({{3, 0, 0}, {3, 0, 3}, {0, 0, 3}});
    // Three legs of 3 units, the first one from the agent's own position.
    EXPECT_NEAR(agent->RemainingDistance(), 9.0f, 1e-3f);
    bool passedFirstCorner = false;
    for (int i = 0; i < 2000 && arrivals == 0; ++i) {
        StepPhysics();
        Vec3 p = walker->GetTransform().Position();
        // At 3.5 units/s a step covers 0.07 units, so an agent walking through the corner cannot
        // skip this 0.2-wide circle between two steps.
        if (glm::distance(Flat(p), Vec3(3, 0, 0)) < 0.1f) passedFirstCorner = true;
    }
    EXPECT_TRUE(passedFirstCorner);
    EXPECT_EQ(arrivals, 1);
    ExpectNear(Flat(arrivedAt), {0, 0, 3}, 1e-3f);
}

TEST_F(Agent, StoppedAgentDoesNotArrive) {
    agent->SetDestination({5, 0, 0});
    StepPhysics(20);
    agent->Stop();
    // Left alone, the whole walk would take about 1.9 s; 0.4 s have passed and these are 2 s more,
    // so a missed stop would show as an arrival.
    StepPhysics(100);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(agent->CurrentSpeed(), 0.0f);
}

TEST_F(Agent, ArrivalHandlerMayDestroyTheAgent) {
    // An exiting customer removes itself when it arrives.
    agent->Arrived().AddListener(
        Delegate<void()>::Lambda(static_cast<const void*>(nullptr), 2, [this] { world.Destroy(*walker); }));
    agent->SetDestination({1, 0, 0});
    // The walker must not be used after this. The wait reads just the arrival counter, which
    // belongs to the fixture and outlives the agent.
    ASSERT_GT(WalkUntilArrived(), 0);
    RunFrames(2);
    EXPECT_EQ(physics.ColliderCount(), 1u);  // the ground
}

TEST_F(Agent, NonFiniteDestinationIsRefused) {
    agent->SetDestination({2, 0, 0});
    agent->SetDestination({std::nanf(""), 0, 0});
    // The refused call leaves the earlier destination in force and logs one error.
    EXPECT_EQ(agent->Destination(), Vec3(2, 0, 0));
    EXPECT_EQ(capture.Count(LogLevel::Error, "AgentMovement on 'Customer'"), 1);
}

}  // namespace
}  // namespace kiln::test
