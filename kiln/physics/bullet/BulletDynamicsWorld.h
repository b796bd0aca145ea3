#pragma once
/// `DynamicsWorld`: Bullet's own pass over every object's box each detection pass reads all 5,000 resting
/// bricks; here only awake simulated bodies move by themselves (proxies are moved by the
/// physics world, which updates their boxes as it goes).

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

namespace kiln::detail {

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) updateSingleAabb(body);
        }
    }
};

}  // namespace kiln::detail
