/*
 * Registers the physics classes with a class registry and names the fields of a layer pair for a
 * visitor.
 */
#include "kiln/physics/PhysicsClasses.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/physics/CapsuleCollider.h"
#include "kiln/physics/PhysicsSettings.h"
#include "kiln/physics/RigidBody.h"

namespace kiln {

// No range is checked here; PhysicsSettings::FieldProblems does that for its pairs.
void LayerPair::Reflect(FieldVisitor& v) {
    v.Field("a", a);
    v.Field("b", b);
}

void RegisterPhysicsClasses(ClassRegistry& registry) {
    registry.Register<BoxCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<RigidBody>();
    registry.Register<PhysicsSettings>();
}

}  // namespace kiln
