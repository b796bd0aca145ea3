// The two detection passes: the simulation step (pairs with a simulated body) and the trigger
// pass (collider pairs), each waking the resting boxes it may reach first.

#include "kiln/physics/bullet/BulletBackendState.h"

namespace kiln::detail {

void PhysicsBackend::StepBodies(float step) {
    impl->WakeForBodies(step);
    impl->dispatcher.pass = Dispatcher::Pass::Bodies;
    impl->world.stepSimulation(step, 0, step);
    impl->dispatcher.pass = Dispatcher::Pass::Triggers;
}

void PhysicsBackend::FindTouchingPairs(std::vector<std::pair<PhysicsEntry*, PhysicsEntry*>>& out) {
    impl->dispatcher.pass = Dispatcher::Pass::Triggers;
    ++impl->steps;
    impl->WakeForTriggers();
    impl->world.performDiscreteCollisionDetection();
    int n = impl->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = impl->dispatcher.getManifoldByIndexInternal(i);
        PhysicsEntry* a = EntryOf(m->getBody0());
        PhysicsEntry* b = EntryOf(m->getBody1());
        if (!a || !b || a->kind != PhysicsEntry::Kind::Collider || b->kind != PhysicsEntry::Kind::Collider)
            continue;
        // Kept contact points may lie up to Bullet's breaking threshold apart: only overlap
        // or touch counts.
        for (int p = 0; p < m->getNumContacts(); ++p) {
            if (m->getContactPoint(p).getDistance() <= 0) {
                out.emplace_back(a, b);
                break;
            }
        }
    }
    impl->Settle();
}

}  // namespace kiln::detail
