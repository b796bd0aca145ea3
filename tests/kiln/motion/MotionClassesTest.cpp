/*
 * Registers the motion classes and checks that content can create them by name and find their
 * handlers by name.
 */
#include <gtest/gtest.h>

#include "kiln/content/ClassRegistry.h"
#include "kiln/motion/MotionClasses.h"

namespace kiln {
namespace {

TEST(MotionClasses, ContentCanMakeThemAndWireTheirHandlers) {
    ClassRegistry registry;
    RegisterMotionClasses(registry);
    for (const char* name : {"PlayerMovement", "AgentMovement", "TriggerSensor"}) {
        auto made = registry.Create(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->ClassName(), name);
    }
    EXPECT_TRUE(registry.IsA("AgentMovement", "CharacterMovement"));
    // The abstract base is known to the registry as a parent class, yet asking to create it gives
    // null.
    EXPECT_EQ(registry.Create("CharacterMovement"), nullptr) << "abstract";
    EXPECT_NE(registry.FindHandler("TriggerSensor", "Clear"), nullptr);
    EXPECT_NE(registry.FindHandler("AgentMovement", "Stop"), nullptr);
}

}  // namespace
}  // namespace kiln
