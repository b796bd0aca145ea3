// Wired events: handlers registered by classes, bound by name from content.

#include "ContentFixture.h"

#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"

namespace contenttest {
namespace {

/// A button whose events authors wire.
class Button : public Component {
    KILN_OBJECT(Button, Component)
public:
    // The three events pass no, one and two values, so handlers can be wired with a written
    // argument, with the event's own value or with a pair of values.
    Event<> clicked;
    Event<int> picked;
    Event<int, float> paired;
    // The names given here are the keys the content uses for its lists of responses.
    void Reflect(FieldVisitor& v) override {
        v.Field("clicked", clicked);
        v.Field("picked", picked);
        v.Field("paired", paired);
    }
};

class Wired : public ContentTest {
protected:
    // Registering in the constructor puts Button in the registry before a test body opens content
    // that names it.
    Wired() { registry.Register<Button>(); }

    /// Loads a template whose root has a Button with `events` and a child "press" with a Press
    /// and a Probe labelled "fed"; returns a live copy.
    SceneObject* Load(const std::string& events) {
        // The events text is spliced in after the class entry and its comma, so it must be one or
        // more complete "name": [...] pairs without a trailing comma. "#press" names the object
        // and "#pressC" the component on it.
        auto dir = Write("templates/w.json", R"({"template": "w", "objects": [
            {"id": "root", "components": [{"class": "Button", )" +
                                                 events + R"(}]},
            {"id": "press", "parent": "root", "components": [
                {"class": "Press", "id": "pressC"}, {"class": "Probe", "id": "fed", "label": "fed"}]}]})");
        SceneObject* t = Open(dir).Template("templates/w.json");
        // Returning null lets the calling test stop at its own assertion and print the store's
        // first error.
        if (!t) return nullptr;
        return &Instantiate(*t);
    }
    // The press child must still exist, because neither lookup is checked for null. The reference
    // is into the component, so it lasts no longer than the press does.
    static std::vector<std::string>& Calls(SceneObject& root) {
        return root.FindChild("press")->GetComponent<Press>()->calls;
    }
};

TEST_F(Wired, EachHandlerShapeIsCalledWithWhatItTakes) {
    SceneObject* root = Load(R"(
        "clicked": [
            {"target": "#press", "method": "Run"},
            {"target": "#pressC", "method": "SetPower", "argument": 4},
            {"target": "#press", "method": "SetSpeed", "argument": 2.5},
            {"target": "#press", "method": "Say", "argument": "hello"},
            {"target": "#press", "method": "Toggle", "argument": false},
            {"target": "#press", "method": "Feed", "argument": "#fed"},
            {"target": "#press", "method": "Feed", "argument": null}],
        "picked": [{"target": "#press", "method": "SetPower"}, {"target": "#press", "method": "Run"}],
        "paired": [{"target": "#press", "method": "Pair"}])");
    // The message is evaluated only when the assertion fails, so Errors()[0] isn't touched after a
    // clean load.
    ASSERT_NE(root, nullptr) << store->Errors()[0].Text();
    Button& b = *root->GetComponent<Button>();
    // The clicked event carries no value, so its handlers get the arguments written in the
    // content. SetPower under picked has none written and gets the event's 7, while Run takes
    // nothing and drops it.
    b.clicked.Invoke();
    b.picked.Invoke(7);
    b.paired.Invoke(1, 0.5f);
    // The calls come in the order they are listed: seven from clicked, two from picked and one
    // from paired. std::to_string prints six decimals, so 2.5 reads 2.500000, and the null
    // argument reaches Feed as an empty Ref.
    EXPECT_EQ(Calls(*root),
              (std::vector<std::string>{"Run", "SetPower 4", "SetSpeed 2.500000", "Say hello", "Toggle off",
                                        "Feed fed", "Feed none", "SetPower 7", "Run", "Pair 1 0.500000"}));
}

TEST_F(Wired, ObjectHandlersAndRunTimeListenersRunAfterTheWiredOnes) {
    SceneObject* root = Load(R"("clicked": [{"target": "#press", "method": "SetActive", "argument": false},
                                             {"target": "#pressC", "method": "SetEnabled", "argument": false}])");
    ASSERT_NE(root, nullptr) << store->Errors()[0].Text();
    Button& b = *root->GetComponent<Button>();
    // Starting from true means that a false below proves both that the listener ran and that the
    // wired SetActive ran before it.
    bool pressActiveWhenHeard = true;
    // The owner and the number 1 identify the listener. The lambda captures locals by reference,
    // so the event must not be invoked after this test body ends.
    b.clicked.AddListener(Delegate<void()>::Lambda(static_cast<const Object*>(&b), 1, [&] {
        pressActiveWhenHeard = root->FindChild("press")->ActiveSelf();
    }));
    b.clicked.Invoke();
    EXPECT_FALSE(pressActiveWhenHeard);
    EXPECT_FALSE(root->FindChild("press")->GetComponent<Press>()->Enabled());
}

TEST_F(Wired, ResponsesWhoseTargetIsGoneAreSkipped) {
    SceneObject* root = Load(R"("picked": [{"target": "#press", "method": "SetPower"}])");
    ASSERT_NE(root, nullptr);
    SceneObject* press = root->FindChild("press");
    // Destroy only marks the press. It is removed at the end of a frame, so the next line is
    // needed before the target is really gone.
    world.Destroy(*press);
    world.RunFrame(1 / 60.0f);
    root->GetComponent<Button>()->picked.Invoke(1);  // must not touch the removed press
    // An empty child list confirms that the press had been removed, so the invoke above did meet a
    // missing target.
    EXPECT_EQ(root->GetTransform().ChildCount(), 0u);
}

TEST(WiredHandlers, LookupWalksRegisteredBaseClasses) {
    ClassRegistry r;
    RegisterTestClasses(r);
    EXPECT_NE(r.FindHandler("Press", "Run"), nullptr);  // registered for Machine
    // The handler found through Press still carries the name of the class it was registered for.
    EXPECT_EQ(r.FindHandler("Press", "Run")->className, "Machine");
    EXPECT_NE(r.FindHandler("Press", "SetEnabled"), nullptr);  // Component's, through Machine
    // Brick derives straight from Component, so the walk up its bases never reaches Machine.
    EXPECT_EQ(r.FindHandler("Brick", "Run"), nullptr);
    EXPECT_EQ(r.FindHandler("Press", "Nope"), nullptr);
    EXPECT_TRUE(r.IsA("Press", "Machine"));
    EXPECT_TRUE(r.IsA("Press", "Component"));
    EXPECT_FALSE(r.IsA("Brick", "Machine"));

    const WiredHandler& pair = *r.FindHandler("Press", "Pair");
    EXPECT_EQ(pair.parameterText, "(int, float)");
    // A handler with two parameters takes no written argument, so Pair gets its values from an
    // event that passes both.
    EXPECT_EQ(pair.argumentKind, WiredArgumentKind::None);
    // A handler's parameter list and an event's argument list compare directly, which lets the two
    // be matched. The extra parentheses keep the comma in the template arguments from splitting
    // the macro's arguments.
    EXPECT_EQ(pair.parameters, (FieldTypeOf<Event<int, float>>::Get().eventArgs));
    EXPECT_EQ(r.FindHandler("Press", "Feed")->argumentKind, WiredArgumentKind::Ref);
}

}  // namespace
}  // namespace contenttest
