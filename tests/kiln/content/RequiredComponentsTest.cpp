// Components that require others: added in code, by a content file and by a template copy,
// an object ends up with exactly one of each required component, there before the hooks run.

#include "ContentFixture.h"

#include "kiln/content/Instantiate.h"

namespace contenttest {
namespace {

class Required : public ContentTest {};

std::vector<std::string> ClassesOf(const SceneObject& o) {
    std::vector<std::string> out;
    for (auto& c : o.Components()) out.emplace_back(c->ClassName());
    return out;
}

TEST_F(Required, AddingInCodeAddsWhatIsMissingFirstAndOnlyThat) {
    SceneObject& bare = world.CreateObject("Bare");
    Cart& cart = bare.AddComponent<Cart>();
    EXPECT_EQ(ClassesOf(bare), (std::vector<std::string>{"Transform", "Wheel", "Cart"}));
    EXPECT_EQ(cart.wheelsAtAwake, 1u) << "the wheel is there when the cart wakes";

    SceneObject& wheeled = world.CreateObject("Wheeled");
    wheeled.AddComponent<Wheel>().spokes = 3;
    wheeled.AddComponent<Cart>();
    EXPECT_EQ(ClassesOf(wheeled), (std::vector<std::string>{"Transform", "Wheel", "Cart"}));
    EXPECT_EQ(wheeled.GetComponent<Wheel>()->spokes, 3);

    // A derived class requires what its base requires, and its own.
    SceneObject& wagon = world.CreateObject("Wagon");
    wagon.AddComponent<Wagon>();
    EXPECT_EQ(ClassesOf(wagon), (std::vector<std::string>{"Transform", "Wheel", "Brick", "Wagon"}));
}

TEST_F(Required, AFileGetsWhatItDoesNotListAndKeepsWhatItListsAnywhere) {
    Write("templates/carts.json", R"({ "template": "carts", "objects": [
        { "id": "root", "name": "Carts" },
        { "id": "bare", "name": "Bare", "parent": "root", "components": [ { "class": "Cart" } ] },
        { "id": "after", "name": "After", "parent": "root",
          "components": [ { "class": "Cart" }, { "class": "Wheel", "spokes": 5 } ] } ] })");
    SceneObject* source = Open(scratch).Template("templates/carts.json");
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(store->HasErrors());
    EXPECT_EQ(ClassesOf(*source->FindChild("Bare")),
              (std::vector<std::string>{"Transform", "Cart", "Wheel"}));
    EXPECT_EQ(ClassesOf(*source->FindChild("After")),
              (std::vector<std::string>{"Transform", "Cart", "Wheel"}));
    EXPECT_EQ(source->FindChild("After")->GetComponent<Wheel>()->spokes, 5);

    // A copy has the same components, no more, and each cart wakes beside its wheel.
    SceneObject& copy = Instantiate(*source, nullptr, {0, 0, 0}, QuatIdentity);
    for (const char* name : {"Bare", "After"}) {
        SceneObject* o = copy.FindChild(name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(ClassesOf(*o), (std::vector<std::string>{"Transform", "Cart", "Wheel"})) << name;
        EXPECT_EQ(o->GetComponent<Cart>()->wheelsAtAwake, 1u) << name;
    }
    EXPECT_EQ(copy.FindChild("After")->GetComponent<Wheel>()->spokes, 5);
}

}  // namespace
}  // namespace contenttest
