// Loading every field kind from content files, and the forms each kind may be written in.

#include "ContentFixture.h"

#include "kiln/content/Instantiate.h"

#include <cmath>

namespace contenttest {
namespace {

// Loads templates and assets through a ContentStore and compares each field with the value its
// content file gives. The FieldLoad tests read the fixture tree: one template covers the field
// kinds together, and one asset covers caching and a request for the wrong class. FieldForms
// writes a one-object template into the scratch folder for each FormCase, so a single way of
// writing a value is tested by itself. Each test calls Open once and keeps to that store, because
// another call would replace it.
class FieldLoad : public ContentTest {};

TEST_F(FieldLoad, EveryFieldKindLoadsFromATemplate) {
    ContentStore& s = Open();
    // The part after '#' is an id inside the file and picks that one component; the same path
    // without it, used further down, gives the root object.
    Probe* p = s.Template<Probe>("templates/probe.json#main");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -12);
    EXPECT_FLOAT_EQ(p->speed, 4.25f);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    EXPECT_EQ(p->label, "main probe");
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    EXPECT_EQ(p->v4, Vec4(1, 2, 3, 4));
    EXPECT_TRUE(SameRotation(p->rot, Euler(0, 90, 0), 1e-5f));
    // The comparison is exact: a channel of 128 out of 255 is about 0.502, so a loader that
    // rounded it to 0.5 would fail here.
    EXPECT_EQ(p->tint, (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(p->weights, (std::array<float, 3>{0.5f, 0.25f, 0.25f}));
    EXPECT_EQ(p->range.min, 2);
    EXPECT_EQ(p->range.max, 5);

    // References inside the file, to another template, and to an asset.
    SceneObject* root = s.Template("templates/probe.json");
    ASSERT_NE(root, nullptr);
    SceneObject* spot = root->FindChild("spot");
    SceneObject* col1 = root->FindChild("col1");
    ASSERT_TRUE(spot && col1);
    EXPECT_EQ(p->spot.Get(), &spot->GetTransform());
    // Compared by address: asking the store again has to give the very object the reference holds,
    // not an equal second one.
    EXPECT_EQ(p->object.Get(), s.Template("templates/brick.json"));
    EXPECT_EQ(p->catalogue.Get(), s.Asset<Catalogue>("data/catalogue.json"));
    ASSERT_NE(p->other.Get(), nullptr);
    EXPECT_EQ(p->other->label, "side probe");
    // The two probes refer to each other, so whichever is made first names one that doesn't exist
    // yet. Such a pair can only be linked once both have been made.
    EXPECT_EQ(p->other->other.Get(), p);
    ASSERT_EQ(p->stacks.size(), 2u);
    EXPECT_EQ(p->stacks[0].Get(), &root->FindChild("col0")->GetTransform());
    EXPECT_EQ(p->stacks[1].Get(), &col1->GetTransform());

    // Records in a list: given fields set, missing ones keep their defaults.
    ASSERT_EQ(p->orders.size(), 2u);
    EXPECT_EQ(p->orders[0].brick, "red");
    EXPECT_EQ(p->orders[0].count, 3);
    EXPECT_EQ(p->orders[0].spot.Get(), &col1->GetTransform());
    EXPECT_EQ(p->orders[0].delay.min, 0.5f);
    EXPECT_EQ(p->orders[1].brick, "blue");
    EXPECT_EQ(p->orders[1].count, 0);
    EXPECT_EQ(p->orders[1].delay.max, 1);
    EXPECT_TRUE(p->orders[1].spot.IsNone());

    // Events hold their wired responses with the handler found on the target's classes.
    ASSERT_EQ(p->clicked.WiredCount(), 2u);
    EXPECT_EQ(p->clicked.WiredMethod(0), "Run");
    // Response 0 targets a component and response 1 targets a scene object, so a wired target can
    // be either kind.
    EXPECT_EQ(p->clicked.WiredTarget(0).Get(), col1->GetComponent<Press>());
    EXPECT_EQ(p->clicked.WiredTarget(1).Get(), root->FindChild("col0"));
    ASSERT_EQ(p->changed.WiredCount(), 1u);
    EXPECT_EQ(p->changed.WiredTarget(0).Get(), col1->GetComponent<Press>());

    // Fields not given keep their C++ defaults; the enabled flag is read.
    EXPECT_EQ(p->other->count, 7);
    EXPECT_FLOAT_EQ(p->other->speed, 1.5f);
    EXPECT_FALSE(p->other->Enabled());

    // The object's own data.
    EXPECT_EQ(root->Name(), "Probe");
    EXPECT_EQ(root->Layer(), 5);
    ExpectNear(root->GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(root->GetTransform().LocalScale(), {2, 2, 2});
    EXPECT_TRUE(SameRotation(root->GetTransform().LocalRotation(), Euler(0, 90, 0), 1e-5f));
    EXPECT_FALSE(root->FindChild("col0")->ActiveSelf());
    EXPECT_EQ(root->FindChild("col0")->Name(), "col0");  // the id names an object with no name

    // Template objects never wake, and no error was found.
    EXPECT_FALSE(root->ActiveInHierarchy());
    // The message picks the first error only if there is one, so the list is never indexed while
    // empty.
    EXPECT_FALSE(s.HasErrors()) << (s.Errors().empty() ? "" : s.Errors()[0].Text());
}

TEST_F(FieldLoad, AssetsLoadOnceWithOnLoadedAfterTheirFields) {
    ContentStore& s = Open();
    Catalogue* c = s.Asset<Catalogue>("data/catalogue.json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->names, (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(c->Name(), "catalogue");
    EXPECT_EQ(c->loadedCalls, 1);
    // Both names were already in the list when the hook ran; 0 here would mean it ran before the
    // fields were read.
    EXPECT_EQ(c->namesAtLoad, 2u);
    // Another asset, which names itself.
    ASSERT_NE(c->next.Get(), nullptr);
    EXPECT_EQ(c->next->names, (std::vector<std::string>{"green"}));
    // An asset that names itself has to resolve to the one object, not to a second load of the
    // same file.
    EXPECT_EQ(c->next->next.Get(), c->next.Get());
    // Cached: the same object from every way of asking.
    EXPECT_EQ(s.Asset<Catalogue>("./data/../data/catalogue.json"), c);
    EXPECT_EQ(c->loadedCalls, 1);
    // Asking for the wrong class is an error naming what was found.
    EXPECT_EQ(s.Asset<Probe>("data/catalogue.json"), nullptr);
    // Exactly one error also shows that the loads above reported none.
    ASSERT_EQ(s.Errors().size(), 1u);
    EXPECT_NE(s.Errors()[0].message.find(
                  "expected reference to Probe, but \"data/catalogue.json\" is a Catalogue asset"),
              std::string::npos)
        << s.Errors()[0].Text();
}

/// One value written in one of its forms, and what the field holds after loading.
struct FormCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters and digits.
    const char* name;
    const char* field;
    // Pasted into the file as it stands, so a JSON string has to bring its own quotes.
    const char* json;
    // Gets the loaded component itself, which lets a case compare a reference with the probe's own
    // transform or owner.
    std::function<bool(const Probe&)> check;
};

// ContentTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FieldForms : public ContentTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FieldForms, LoadsAs) {
    const FormCase& c = GetParam();
    // With field "count" and json "3.0" the component reads {"class": "Probe", "count": 3.0}. The
    // reference cases depend on the id "r" and the path templates/t.json used here, so these have
    // to change together.
    auto dir = Write("templates/t.json",
                     std::string(R"({"template": "t", "objects": [ {"id": "r", "components": [)") +
                         R"({"class": "Probe", ")" + c.field + "\": " + c.json + "}]}]}");
    Probe* p = Open(dir).Template<Probe>("templates/t.json");
    ASSERT_NE(p, nullptr) << (store->Errors().empty() ? "" : store->Errors()[0].Text());
    EXPECT_TRUE(c.check(*p));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FieldForms,
    ::testing::Values(
        FormCase{"EulerDegrees", "rot", "[90, 0, 0]",
                 [](const Probe& p) { return SameRotation(p.rot, Euler(90, 0, 0), 1e-5f); }},
        FormCase{"QuaternionIsNormalised", "rot", R"({"x": 0, "y": 0, "z": 0, "w": 2})",
                 [](const Probe& p) { return SameRotation(p.rot, QuatIdentity, 1e-5f); }},
        FormCase{"ColourArrayOfFour", "tint", "[0.1, 0.2, 0.3, 0.4]",
                 [](const Probe& p) {
                     return p.tint == Color{0.1f, 0.2f, 0.3f, 0.4f};
                 }},
        FormCase{"ColourArrayOfThreeIsOpaque", "tint", "[0.1, 0.2, 0.3]",
                 [](const Probe& p) {
                     return p.tint == Color{0.1f, 0.2f, 0.3f, 1};
                 }},
        FormCase{"ColourHexWithoutAlpha", "tint", R"("#00FF00")",
                 [](const Probe& p) {
                     // The pairs 00, FF and 00 give 0, 255/255 = 1 and 0, and the missing fourth
                     // pair leaves alpha at 1.
                     return p.tint == Color{0, 1, 0, 1};
                 }},
        FormCase{"IntWrittenAsWholeFloat", "count", "3.0", [](const Probe& p) { return p.count == 3; }},
        FormCase{"FloatWrittenAsInt", "speed", "2", [](const Probe& p) { return p.speed == 2.0f; }},
        FormCase{"NullReference", "spot", "null", [](const Probe& p) { return p.spot.IsNone(); }},
        FormCase{"ObjectIdGivesItsTransform", "spot", R"("#r")",
                 [](const Probe& p) { return p.spot.Get() == &p.GetTransform(); }},
        FormCase{"ObjectIdGivesItsFirstComponentOfTheClass", "other", R"("#r")",
                 [](const Probe& p) { return p.other.Get() == &p; }},
        FormCase{"OwnFileByFullPath", "object", R"("templates/t.json#r")",
                 [](const Probe& p) { return p.object.Get() == &p.Owner(); }},
        FormCase{"EmptyListReplacesTheDefault", "numbers", "[]",
                 [](const Probe& p) { return p.numbers.empty(); }},
        FormCase{"EnumByName", "mood", R"("Busy")", [](const Probe& p) { return p.mood == Mood::Busy; }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace contenttest
