/*
 * Registers the physics classes in a fresh registry and checks that content can create them by
 * name, that base class and kind are recorded, and that an abstract base yields null instead of an
 * object.
 */
#include <gtest/gtest.h>

#include "kiln/content/ClassRegistry.h"
#include "kiln/physics/PhysicsClasses.h"

namespace kiln {
namespace {

TEST(PhysicsClasses, ContentCanMakeThemAndSeesTheirBases) {
    ClassRegistry registry;
    RegisterPhysicsClasses(registry);
    for (const char* name : {"BoxCollider", "CapsuleCollider", "RigidBody", "PhysicsSettings"}) {
        auto made = registry.Create(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->ClassName(), name);
    }
    EXPECT_TRUE(registry.IsA("BoxCollider", "Collider"));
    EXPECT_EQ(registry.Kind("PhysicsSettings"), ClassKind::Asset);
    EXPECT_EQ(registry.Create("Collider"), nullptr) << "abstract";
}

}  // namespace
}  // namespace kiln
