/*
 * Checks singleton components on a live world, both the kind that must be placed by hand and the
 * kind made on demand, and then the shortening of type names. Two small components count their
 * awakenings, which tells an instance that took the role from one that was turned away. Tests
 * create objects, read Instance(), and run a frame where a destroyed object has to be really gone.
 * The captured log shows which reads complained.
 */
#include <gtest/gtest.h>

#include "kelvo/base/core/LazySingleton.h"
#include "kelvo/base/core/Singleton.h"
#include "kelvo/base/core/TypeName.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {
namespace {

class Solo : public Singleton<Solo> {
    KILN_OBJECT(Solo, Singleton<Solo>)
public:
    int awakenings = 0;

protected:
    void OnAwake() override { ++awakenings; }
};

class Sloth : public LazySingleton<Sloth> {
    KILN_OBJECT(Sloth, LazySingleton<Sloth>)
public:
    int awakenings = 0;

protected:
    void OnAwake() override { ++awakenings; }
};

/// Reads `Solo::Instance()` from its own creation step, before later components of its object wake.
class EarlyReader : public kiln::Component {
    KILN_OBJECT(EarlyReader, kiln::Component)
public:
    Solo* seen = nullptr;

protected:
    void Awake() override { seen = Solo::Instance(); }
};

// Compares addresses against the roots alone, so an object parented under a surviving root gives
// false.
bool Survives(kiln::World& world, const kiln::SceneObject& o) {
    for (auto& root : world.SurvivingScene().Roots())
        if (root.get() == &o) return true;
    return false;
}

class SingletonTest : public ::testing::Test {
protected:
    // Declared before the world, so it is built first and outlives it.
    kiln::LogCapture log;
    kiln::World world{1};
};

TEST_F(SingletonTest, NoInstanceLogsOnEveryReadUntilOneExists) {
    EXPECT_EQ(Solo::Instance(), nullptr);
    EXPECT_EQ(Solo::Instance(), nullptr);
    // Two reads give two errors: a failed lookup is not remembered, and the next read searches
    // again.
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "Can't find any instance of singleton"), 2);

    Solo& solo = world.CreateObject("Solo").AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), &solo);
    EXPECT_EQ(solo.awakenings, 1);
    EXPECT_TRUE(Survives(world, solo.Owner()));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SingletonTest, ADuplicateDestroysItsWholeObjectAtCreation) {
    Solo& first = world.CreateObject("First").AddComponent<Solo>();
    kiln::SceneObject& second = world.CreateObject("Second");
    kiln::SceneObject& child = world.CreateObject("Child");
    child.GetTransform().SetParent(&second.GetTransform());
    // The reference stays readable although its object is marked destroyed inside this call,
    // because removal waits for a frame. That is what lets the test read its awakenings below.
    Solo& duplicate = second.AddComponent<Solo>();

    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(duplicate.awakenings, 0);
    EXPECT_EQ(first.awakenings, 1);
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(world.FindAll<Solo>().size(), 1u);
    EXPECT_EQ(Solo::Instance(), &first);
    EXPECT_EQ(first.awakenings, 1);
}

TEST_F(SingletonTest, SeveralUnregisteredInstancesAreListedAndTheFirstWins) {
    kiln::SceneObject& twins = world.CreateObject("Twins");
    // While the object is inactive no component wakes, so both Solos exist before either is
    // registered. The reader was added first and wakes first, and its Instance() call therefore
    // meets two candidates.
    twins.SetActive(false);
    auto& reader = twins.AddComponent<EarlyReader>();
    Solo& a = twins.AddComponent<Solo>();
    twins.AddComponent<Solo>();
    twins.SetActive(true);

    EXPECT_EQ(reader.seen, &a);
    // One heading plus one line for each instance: 1 + 2 = 3.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "There are more than one instances of singleton: ");
    EXPECT_EQ(log.Lines()[1].text, "Instance 1  name: Twins");
    EXPECT_EQ(log.Lines()[2].text, "Instance 2  name: Twins");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, kiln::LogLevel::Error);
    // The second one found the first registered, so it took its object down with it.
    EXPECT_EQ(a.awakenings, 1);
    EXPECT_TRUE(twins.IsDestroyed());
}

TEST_F(SingletonTest, ARemovedInstanceReadsAsNone) {
    Solo& solo = world.CreateObject("Solo").AddComponent<Solo>();
    world.Destroy(solo.Owner());
    EXPECT_EQ(Solo::Instance(), &solo);  // still there until the end of the frame
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(Solo::Instance(), nullptr);
    // One error, from the read after the frame; the earlier read still found the component and
    // logged nothing.
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "Can't find any instance of singleton"), 1);
}

TEST_F(SingletonTest, LazyInstanceIsMadeOnDemandOnce) {
    // No Sloth exists yet, the case in which Solo logs an error and returns null.
    Sloth* made = Sloth::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Sloth");
    EXPECT_EQ(made->awakenings, 1);
    EXPECT_TRUE(Survives(world, made->Owner()));
    EXPECT_EQ(Sloth::Instance(), made);
    EXPECT_EQ(world.FindAll<Sloth>().size(), 1u);
    EXPECT_TRUE(log.Lines().empty());

    // An instance made on demand holds the role like a placed one, so a later component counts as
    // the duplicate.
    kiln::SceneObject& again = world.CreateObject("Again");
    again.AddComponent<Sloth>();
    EXPECT_TRUE(again.IsDestroyed());
    EXPECT_EQ(made->awakenings, 1);
}

TEST_F(SingletonTest, LazyInstanceTakesAnExistingOne) {
    Sloth& placed = world.CreateObject("Placed").AddComponent<Sloth>();
    EXPECT_EQ(Sloth::Instance(), &placed);
    EXPECT_EQ(world.FindAll<Sloth>().size(), 1u);
}

TEST(TypeNameTest, ShortNamesDropNamespacesButKeepTemplateArguments) {
    EXPECT_EQ(FullTypeName(typeid(Kelvo::Base::Singleton<Solo>)),
              "Kelvo::Base::Singleton<Kelvo::Base::(anonymous namespace)::Solo>");
    EXPECT_EQ(ShortTypeName(typeid(Solo)), "Solo");
    // Only the qualifiers before the template's own name go. Cutting at the last "::" of the whole
    // text would leave "Solo>".
    EXPECT_EQ(ShortTypeName(typeid(Kelvo::Base::Singleton<Solo>)),
              "Singleton<Kelvo::Base::(anonymous namespace)::Solo>");
    EXPECT_EQ(ShortTypeName(typeid(int)), "int");
}

}  // namespace
}  // namespace Kelvo::Base
