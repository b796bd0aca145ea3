// Every content class the code defines can be named by content once the game is registered.

#include "game/boot/Boot.h"
#include "game/boot/DefinedClasses.h"
#include "kiln/content/ClassRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool Lists(std::string_view name) {
    auto defined = game::DefinedClasses();
    return std::any_of(defined.begin(), defined.end(),
                       [&](const game::DefinedClass& c) { return c.name == name; });
}

TEST(Registration, EveryClassTheCodeDefinesIsRegistered) {
    // The list read from the sources holds classes of every layer, and nothing from comments.
    for (const char* name :
         {"Transform", "Animator", "RagdollController", "ActivateOnKeypress", "Producer", "Main"})
        EXPECT_TRUE(Lists(name)) << name;
    EXPECT_FALSE(Lists("Class"));
    EXPECT_EQ(std::count_if(game::DefinedClasses().begin(), game::DefinedClasses().end(),
                            [](const game::DefinedClass& c) { return c.name == "Producer"; }),
              1);

    kiln::ClassRegistry registry;
    game::RegisterAll(registry);
    EXPECT_EQ(game::UnregisteredClasses(registry), std::vector<std::string>{});
}

TEST(Registration, AClassLeftOutIsNamedWithItsFile) {
    kiln::ClassRegistry registry;
    const game::DefinedClass defined[] = {
        {"Transform", "kiln/core/Transform.h"},
        {"Component", "kiln/core/Component.h"},
        {"Animator", "kiln/anim/Animator.h"},
    };
    // The registry knows "Component" only as a base: content still can't make one.
    EXPECT_EQ(game::UnregisteredClasses(registry, defined),
              (std::vector<std::string>{
                  "class Component (kiln/core/Component.h) is not registered with the content loader",
                  "class Animator (kiln/anim/Animator.h) is not registered with the content loader"}));
}

}  // namespace
