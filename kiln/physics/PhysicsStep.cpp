// The physics step: sync, movers, simulated bodies, then the trigger pass and its notices.

#include <algorithm>

#include "kiln/core/Transform.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/PhysicsMover.h"
#include "kiln/physics/PhysicsRecords.h"
#include "kiln/physics/RigidBody.h"

namespace kiln {

// When every body sleeps, this returns false before simulating, which also saves the caller its
// second sync.
bool PhysicsWorld::Impl::StepBodies(float step) {
    bool awake = false;
    bodies.ForEach([&](BodyRecord& b) {
        if (b.body && b.id != PhysicsBackend::None && backend.GetBodyState(b.id).awake) awake = true;
    });
    if (!awake) return false;
    backend.StepBodies(step);
    bodies.ForEach([&](BodyRecord& b) {
        // Free slots and bodies without a back-end object have no state to read.
        if (!b.body || b.id == PhysicsBackend::None) return;
        detail::BodyState s = backend.GetBodyState(b.id);
        RigidBody& rb = *b.body;
        rb.velocity = s.velocity;
        rb.angularVelocity = s.angularVelocity;
        rb.sleeping = !s.awake;
        b.transform->SetPositionAndRotation(s.position, s.rotation);
        // Read after the pose is written, so the record holds the version of the pose the
        // simulation just set.
        b.poseVersion = b.transform->PoseVersion();
    });
    return true;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::AddMover(PhysicsMover& mover) {
    // Adding a mover twice has no effect, so it is called once per step.
    if (std::find(movers.begin(), movers.end(), &mover) == movers.end()) movers.push_back(&mover);
}

void PhysicsWorld::RemoveMover(PhysicsMover& mover) {
    // Movers leave while the step calls them: clear the entry, the list shrinks afterwards.
    for (auto& m : movers)
        if (m == &mover) m = nullptr;
}

void PhysicsWorld::OnPhysicsStep(float step) {
    // Movers and bodies must start from current colliders, and queries made by movers don't sync
    // for themselves.
    impl->SyncAll();
    inStep = true;
    // The loop goes by index and reads the size again each time because a mover may add another,
    // which can move the list's storage. Entries cleared by RemoveMover are skipped.
    for (std::size_t i = 0; i < movers.size(); ++i)
        if (movers[i]) movers[i]->MoveInStep(step);
    // Simulated bodies have moved, so a second sync brings the records up to date before touching
    // pairs are looked for.
    if (impl->StepBodies(step)) impl->SyncAll();
    // Cleared before the notices go out, so a query made from one syncs first again.
    inStep = false;

    impl->touchingEntries.clear();
    impl->backend.FindTouchingPairs(impl->touchingEntries);
    impl->touching.clear();
    // The casts rely on trigger pairs being made of collider proxies, not of the bodies' own
    // objects.
    for (auto& [a, b] : impl->touchingEntries)
        impl->touching.emplace_back(static_cast<ColliderRecord*>(a)->collider,
                                    static_cast<ColliderRecord*>(b)->collider);
    impl->pairs.Update(impl->touching);
    impl->pairs.Deliver();

    for (std::size_t i = 0; i < movers.size(); ++i)
        if (movers[i]) movers[i]->AfterStep();
    // The cleared entries go only now, when no loop is walking the list.
    std::erase(movers, nullptr);
}

// Answers from the recorded pairs, with no sync or new detection.
bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    return impl->pairs.Touching(a, b);
}

std::vector<Ref<Collider>> PhysicsWorld::TouchingColliders(const Collider& c) const {
    std::vector<Collider*> touching;
    impl->pairs.TouchingWith(c, touching);
    std::vector<Ref<Collider>> out;
    out.reserve(touching.size());
    for (Collider* other : touching) out.emplace_back(other);
    return out;
}

std::size_t PhysicsWorld::TouchingPairCount() const {
    return impl->pairs.Count();
}

}  // namespace kiln
