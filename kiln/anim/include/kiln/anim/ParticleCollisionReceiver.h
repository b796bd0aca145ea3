#pragma once

namespace kiln {

class SceneObject;

/// Implemented by components that want to hear particle collisions. When particles of a
/// system with collisions on hit a collider, the receivers on the collider's object hear
/// `OnParticleCollision` with the particle system's object, and the receivers on the particle
/// system's object hear it with the collider's object — once per pair and step, after the
/// particles moved (after the frame's late updates). `ParticleSystem::CollisionEventsWith`
/// tells how many particles hit during that notice.
class ParticleCollisionReceiver {
public:
    virtual void OnParticleCollision(SceneObject& other) = 0;

protected:
    ParticleCollisionReceiver() = default;
    ParticleCollisionReceiver(const ParticleCollisionReceiver&) = default;
    ParticleCollisionReceiver& operator=(const ParticleCollisionReceiver&) = default;
    ~ParticleCollisionReceiver() = default;
};

}  // namespace kiln
