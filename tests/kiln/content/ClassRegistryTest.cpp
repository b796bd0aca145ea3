// The class registry: making classes by content name.

#include "TestClasses.h"

#include "kiln/core/Log.h"

#include <gtest/gtest.h>

namespace contenttest {
namespace {

/// A second class that claims a taken name.
class FakeBrick : public Component {
    KILN_OBJECT(Brick, Component)
};

TEST(ClassRegistry, MakesRegisteredClassesByName) {
    ClassRegistry r;
    RegisterTestClasses(r);
    auto made = r.Create("Press");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Press*>(made.get()), nullptr);
    EXPECT_NE(r.Create("Press"), made);  // a new one each time
    EXPECT_EQ(r.Kind("Press"), ClassKind::Component);
    EXPECT_EQ(r.Kind("Catalogue"), ClassKind::Asset);
    // Abstract bases are known for their handlers but can't be made.
    EXPECT_TRUE(r.Has("Machine"));
    EXPECT_EQ(r.Kind("Machine"), ClassKind::Base);
    EXPECT_EQ(r.Create("Machine"), nullptr);
    EXPECT_EQ(r.Create("Nope"), nullptr);
    EXPECT_EQ(r.BaseOf("Press"), "Machine");
    EXPECT_EQ(r.BaseOf("Machine"), "Component");
    EXPECT_EQ(r.ClassNames(), (std::vector<std::string>{"Brick", "Cart", "Catalogue", "Hooked", "Press",
                                                        "Probe", "Wagon", "Wheel"}));
}

TEST(ClassRegistry, ASecondClassUnderATakenNameIsRefused) {
    LogCapture log;
    ClassRegistry r;
    RegisterTestClasses(r);
    r.Register<Brick>();  // the same class again is fine
    EXPECT_EQ(log.Lines().size(), 0u);
    r.Register<FakeBrick>();
    EXPECT_EQ(log.Count(LogLevel::Error, "Class name 'Brick' is registered for two different classes"), 1);
    EXPECT_NE(dynamic_cast<Brick*>(r.Create("Brick").get()), nullptr);
}

}  // namespace
}  // namespace contenttest
