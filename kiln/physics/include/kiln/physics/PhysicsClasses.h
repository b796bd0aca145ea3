#pragma once
/// Makes the physics classes known to content files: BoxCollider, CapsuleCollider, RigidBody
/// and the PhysicsSettings asset.

namespace kiln {

class ClassRegistry;

void RegisterPhysicsClasses(ClassRegistry& registry);

}  // namespace kiln
