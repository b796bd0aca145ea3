// Template copies: remapped references, hooks during the copy, placement, live sources.

#include "ContentFixture.h"

#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"

#include <cmath>

namespace contenttest {
namespace {

// Copies object trees with Instantiate and checks what a copy owns, what it shares with its source
// and when its hooks run. Most tests open the fixture tree, copy a template and compare the two
// trees; others copy live objects or trees built in the world. The hooked classes write to the
// world's HookLog, which tests clear between steps so that each check sees only the latest calls.
// The closing tests copy one source several times, since a later copy could go wrong where the
// first did not.
class Copy : public ContentTest {
protected:
    // Opens a new store on each call, replacing the one before, so a test calls this once and asks
    // `store` for anything more. ASSERT_NE can't be used in a function that returns a value, so a
    // missing template is reported by EXPECT_NE.
    SceneObject& Template(const char* ref) {
        SceneObject* t = Open().Template(ref);
        EXPECT_NE(t, nullptr);
        return *t;
    }
};

TEST_F(Copy, InsideReferencesPointAtTheCopiesAndOutsideOnesStay) {
    SceneObject& source = Template("templates/probe.json");
    SceneObject& copy = Instantiate(source, nullptr, {0, 0, 0}, QuatIdentity);
    ASSERT_NE(&copy, &source);
    auto probes = copy.GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    // Index 0 is the main probe and index 1 the side probe, in the order the source holds them;
    // the checks below depend on that order.
    Probe& main = *probes[0];
    Probe& side = *probes[1];
    SceneObject* spot = copy.FindChild("spot");
    SceneObject* col0 = copy.FindChild("col0");
    SceneObject* col1 = copy.FindChild("col1");
    ASSERT_TRUE(spot && col0 && col1);

    EXPECT_EQ(main.spot.Get(), &spot->GetTransform());
    EXPECT_EQ(main.other.Get(), &side);
    // The probes point at each other, so remapping has to work for a target that comes later in
    // the tree as well as for an earlier one.
    EXPECT_EQ(side.other.Get(), &main);
    ASSERT_EQ(main.stacks.size(), 2u);
    EXPECT_EQ(main.stacks[0].Get(), &col0->GetTransform());
    EXPECT_EQ(main.stacks[1].Get(), &col1->GetTransform());
    EXPECT_EQ(main.orders[0].spot.Get(), &col1->GetTransform());  // inside a record in a list
    EXPECT_EQ(main.clicked.WiredTarget(0).Get(), col1->GetComponent<Press>());
    EXPECT_EQ(main.clicked.WiredTarget(1).Get(), col0);
    EXPECT_EQ(main.changed.WiredTarget(0).Get(), col1->GetComponent<Press>());

    // Outside the tree: another template and an asset stay shared.
    EXPECT_EQ(main.object.Get(), store->Template("templates/brick.json"));
    EXPECT_EQ(main.catalogue.Get(), store->Asset<Catalogue>("data/catalogue.json"));

    // The template itself is untouched.
    Probe& sourceMain = *source.GetComponent<Probe>();
    // Remapping must write to the copy's fields only; a slip that wrote through to the source
    // would show up here.
    EXPECT_EQ(sourceMain.spot.Get(), &source.FindChild("spot")->GetTransform());
    EXPECT_EQ(sourceMain.clicked.WiredTarget(0).Get(), source.FindChild("col1")->GetComponent<Press>());
}

TEST_F(Copy, EveryFieldKindIsCarriedOver) {
    SceneObject& source = Template("templates/probe.json");
    SceneObject& copy = Instantiate(source);
    // GetComponent gives the first Probe on the object, so both sides are the main probe.
    const Probe& a = *source.GetComponent<Probe>();
    const Probe& b = *copy.GetComponent<Probe>();
    EXPECT_EQ(b.flag, a.flag);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(b.speed, a.speed);
    EXPECT_EQ(b.precise, a.precise);
    EXPECT_EQ(b.label, a.label);
    EXPECT_EQ(b.mood, a.mood);
    EXPECT_EQ(b.v2, a.v2);
    EXPECT_EQ(b.v3, a.v3);
    EXPECT_EQ(b.v4, a.v4);
    // Exact equality, unlike the load tests: a copy carries the stored numbers over and has no
    // angles to convert, so even the quaternion's sign has to match.
    EXPECT_EQ(b.rot, a.rot);
    EXPECT_EQ(b.tint, a.tint);
    EXPECT_EQ(b.numbers, a.numbers);
    EXPECT_EQ(b.weights, a.weights);
    EXPECT_EQ(b.range.min, a.range.min);
    EXPECT_EQ(b.range.max, a.range.max);
    ASSERT_EQ(b.orders.size(), a.orders.size());
    EXPECT_EQ(b.orders[0].brick, a.orders[0].brick);
    EXPECT_EQ(b.orders[0].count, a.orders[0].count);
    EXPECT_EQ(b.orders[0].delay.min, a.orders[0].delay.min);
    EXPECT_EQ(b.clicked.WiredCount(), a.clicked.WiredCount());
    EXPECT_EQ(b.clicked.Wired()[1].argument, a.clicked.Wired()[1].argument);

    // The object data: names, layers, active and enabled flags, local poses.
    EXPECT_EQ(copy.Name(), "Probe");
    EXPECT_EQ(copy.Layer(), 5);
    ExpectNear(copy.GetTransform().LocalPosition(), source.GetTransform().LocalPosition());
    ExpectNear(copy.GetTransform().LocalScale(), {2, 2, 2});
    ExpectNear(copy.FindChild("spot")->GetTransform().LocalPosition(), {0, 1, 0});
    EXPECT_FALSE(copy.FindChild("col0")->ActiveSelf());
    EXPECT_FALSE(copy.GetComponents<Probe>()[1]->Enabled());
    EXPECT_EQ(copy.FindChild("col1")->GetComponent<Press>()->power, 3);
    // The source is a template and never active in the hierarchy, yet its copy is: activity comes
    // from where the copy is placed, not from the source.
    EXPECT_TRUE(copy.ActiveInHierarchy());
}

TEST_F(Copy, HooksRunInsideTheCallInTreeOrderWithFieldsAndPoseSet) {
    SceneObject& source = Template("templates/hooked.json");
    EXPECT_TRUE(Hooks().empty());  // templates never wake
    SceneObject& copy = Instantiate(source, nullptr, {4, 5, 6}, Euler(0, 90, 0));
    // A parent comes before its children, and each object finishes Awake and OnEnable before the
    // next one starts. "off" gets Awake without OnEnable, and "sleeper" is absent because it is
    // inactive.
    EXPECT_EQ(Hooks(),
              (std::vector<std::string>{"Awake root", "OnEnable root", "Awake child", "OnEnable child",
                                        "Awake off", "Awake grandchild", "OnEnable grandchild"}));
    Hooked& root = *copy.GetComponent<Hooked>();
    Hooked& child = *copy.FindChild("child")->GetComponent<Hooked>();
    // The pose passed to Instantiate has to be set before the first Awake; placing the copy
    // afterwards would record another position here.
    ExpectNear(root.positionAtAwake, {4, 5, 6});
    // The root's partner is the child, which wakes later, so references across the whole tree have
    // to be remapped before any hook runs.
    EXPECT_TRUE(root.partnerSetAtAwake);
    EXPECT_EQ(root.partner.Get(), &child);
    EXPECT_EQ(child.partner.Get(), &root);

    // First-frame hooks come with the next frame; the inactive child wakes when activated.
    Hooks().clear();
    world.RunFrame(1 / 60.0f);
    // Neither "off" nor "sleeper" gets Start, since neither has been enabled by this frame.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Start root", "Start child", "Start grandchild"}));
    Hooks().clear();
    copy.FindChild("sleeper")->SetActive(true);
    // Both hooks run inside SetActive; no frame passes between the call and this check.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Awake sleeper", "OnEnable sleeper"}));
}

TEST_F(Copy, AnInactiveRootStaysInactiveAndWakesWhenActivated) {
    SceneObject& source = Template("templates/asleep.json");
    SceneObject& copy = Instantiate(source);
    // Being inactive is part of the copied data, so Instantiate must not switch the root on.
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(Hooks().empty());
    copy.SetActive(true);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"Awake asleep", "OnEnable asleep"}));
}

TEST_F(Copy, PlacedAtAWorldPoseUnderARotatedScaledParent) {
    SceneObject& source = Template("templates/probe.json");
    SceneObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});

    SceneObject& copy = Instantiate(source, &parent.GetTransform(), {1, 2, 3}, Euler(0, 45, 0));
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1u);
    // The pose given is in world space, so the local one has to be worked out through the parent:
    // (1,2,3) less (10,0,0) is (-9,2,3), turned back by 90 degrees about y it is (-3,2,-9), and
    // halved for the scale it is (-1.5,1,-4.5).
    ExpectNear(copy.GetTransform().Position(), {1, 2, 3});
    EXPECT_TRUE(SameRotation(copy.GetTransform().Rotation(), Euler(0, 45, 0), 1e-4f));
    // The local scale is the source's: the world scale is the parent's times it.
    ExpectNear(copy.GetTransform().LossyScale(), {4, 4, 4});
    // Children keep their local poses under the placed root.
    ExpectNear(copy.FindChild("spot")->GetTransform().Position(),
               copy.GetTransform().TransformPoint({0, 1, 0}));

    // The other form keeps the source's local pose under the parent.
    SceneObject& local = Instantiate(source, &parent.GetTransform());
    ExpectNear(local.GetTransform().LocalPosition(), {1, 2, 3});
    // Here (1,2,3) is local: scaled to (2,4,6), turned 90 degrees about y to (6,4,-2) and moved by
    // 10 in x, it ends at (16,4,-2).
    ExpectNear(local.GetTransform().Position(), parent.GetTransform().TransformPoint({1, 2, 3}));

    // Without a parent the copy is a root of the active scene.
    SceneObject& root = Instantiate(source, nullptr, {7, 0, 0}, QuatIdentity);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(root.GetScene(), &world.ActiveScene());
    ExpectNear(root.GetTransform().Position(), {7, 0, 0});
}

TEST_F(Copy, UnderAnInactiveParentNothingWakesUntilItIsActivated) {
    SceneObject& source = Template("templates/hooked.json");
    SceneObject& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    SceneObject& copy = Instantiate(source, &parent.GetTransform());
    // The copy's own flag is on; only the parent keeps it from waking, which is why activating the
    // parent is enough.
    EXPECT_TRUE(copy.ActiveSelf());
    EXPECT_TRUE(Hooks().empty());
    parent.SetActive(true);
    EXPECT_EQ(Hooks().front(), "Awake root");
}

TEST_F(Copy, TypedFormReturnsTheCopyOfTheComponent) {
    Open();
    Press* press = store->Template<Press>("templates/probe.json#press");
    ASSERT_NE(press, nullptr);
    Press& copy = Instantiate(*press, nullptr, {0, 0, 0}, QuatIdentity);
    EXPECT_NE(&copy, press);
    EXPECT_EQ(copy.power, 3);
    EXPECT_EQ(copy.Owner().Name(), "col1");  // the component's object is copied, not the template root
    // The source sits under the template root, but the copy takes its parent from the call, and
    // that was null.
    EXPECT_EQ(copy.Owner().Parent(), nullptr);
    EXPECT_TRUE(copy.IsActiveAndEnabled());

    // A Transform works as the typed source too, and the result is the transform of the copied
    // object.
    Transform& t = Instantiate(press->GetTransform());
    EXPECT_EQ(t.Owner().GetComponent<Press>()->power, 3);
}

TEST_F(Copy, LiveObjectsCopyWiredResponsesButNotRunTimeListeners) {
    Open();
    // Copying a template first gives a live object, which then serves as the source of the second
    // copy.
    SceneObject& live = Instantiate(*store->Template("templates/probe.json"));
    Probe& probe = *live.GetComponent<Probe>();
    // Changed after the first copy, so the second one shows whether fields are read from the live
    // object or from the template behind it.
    probe.label = "changed at run time";
    int heard = 0;
    probe.clicked.AddListener(
        Delegate<void()>::Lambda(static_cast<const Object*>(&probe), 1, [&] { ++heard; }));

    SceneObject& copy = Instantiate(live);
    Probe& copied = *copy.GetComponent<Probe>();
    EXPECT_EQ(copied.label, "changed at run time");
    // ListenerCount covers listeners added at run time and WiredCount those from content; only the
    // second kind is carried over.
    EXPECT_EQ(copied.clicked.ListenerCount(), 0u);
    ASSERT_EQ(copied.clicked.WiredCount(), 2u);
    EXPECT_EQ(copied.clicked.WiredTarget(0).Get(), copy.FindChild("col1")->GetComponent<Press>());

    // Runs both wired responses on the copy: the first calls Run on its col1 press, the second
    // switches its col0 on. The live object's listener and targets must see nothing, or a
    // reference still points at the source tree.
    copied.clicked.Invoke();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(copy.FindChild("col1")->GetComponent<Press>()->calls, (std::vector<std::string>{"Run"}));
    EXPECT_TRUE(live.FindChild("col1")->GetComponent<Press>()->calls.empty());
    EXPECT_TRUE(copy.FindChild("col0")->ActiveSelf());  // SetActive(true) wired on the copy's col0
    EXPECT_FALSE(live.FindChild("col0")->ActiveSelf());
}

TEST_F(Copy, ACopyPlacedInsideItsOwnSourceCopiesTheTreeAsItWas) {
    Open();
    SceneObject& live = Instantiate(*store->Template("templates/brick.json"));
    SceneObject& child = world.CreateObject("Child");
    // Makes the new parent part of the tree about to be copied. A copy that walked the live
    // children while adding to them could meet its own output and go on without end.
    child.GetTransform().SetParent(&live.GetTransform());
    SceneObject& copy = Instantiate(live, &child.GetTransform());
    EXPECT_EQ(copy.Parent(), &child);
    EXPECT_EQ(copy.GetTransform().ChildCount(), 1u);  // the old child only, not the new copy
    // The copied child is empty, although the original one now holds the new copy: the tree was
    // taken as it stood before the call.
    EXPECT_EQ(copy.GetTransform().GetChild(0).Owner().GetTransform().ChildCount(), 0u);
}

TEST_F(Copy, TemplateCopiesInsideATemplateFileTakeOverridesAndExposeTheirIds) {
    Open();
    SceneObject* level = store->Template("templates/level.json");
    ASSERT_NE(level, nullptr) << store->Errors()[0].Text();
    SceneObject* machine = level->FindChild("Machine 1");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->Parent(), level);
    ExpectNear(machine->GetTransform().LocalPosition(), {10, 0, 0});
    ExpectNear(machine->GetTransform().LocalScale(), {2, 2, 2});  // the rest of the pose is the template's

    Probe& main = *machine->GetComponent<Probe>();
    EXPECT_EQ(main.label, "overridden");
    // Not overridden, so the template's value stays next to the changed label.
    EXPECT_EQ(main.count, -12);
    // A reference from inside the copy out to the level that holds it, set by an override; the
    // level's own probe points back in below.
    EXPECT_EQ(main.other.Get(), level->GetComponent<Probe>());
    EXPECT_EQ(main.spot.Get(), &machine->FindChild("spot")->GetTransform());  // remapped by the copy
    // An override can reach a component on a child of the copied template, here raising power from
    // 3 to 9.
    EXPECT_EQ(machine->FindChild("col1")->GetComponent<Press>()->power, 9);
    ASSERT_NE(machine->GetComponent<Brick>(), nullptr);  // added to the copy's root
    EXPECT_EQ(machine->GetComponent<Brick>()->size, 4);

    Probe& top = *level->GetComponent<Probe>();
    // The level's references into the machine have to land on this copy's objects, not on those of
    // the template it came from.
    EXPECT_EQ(top.other.Get(), &main);
    EXPECT_EQ(top.spot.Get(), &machine->FindChild("col1")->GetTransform());

    // The copied template is left as it was.
    Probe* original = store->Template<Probe>("templates/probe.json#main");
    // Overrides belong to the one copy; written to the shared template, they would show up in
    // every later copy of it.
    EXPECT_EQ(original->label, "main probe");
    EXPECT_EQ(store->Template<Press>("templates/probe.json#press")->power, 3);
    EXPECT_FALSE(store->HasErrors());
}

/// Reflects a value it points to rather than holds: copies can't use a fixed layout for it.
class Boxed : public Component {
    KILN_OBJECT(Boxed, Component)
public:
    // Must not be null when Reflect runs, since Reflect dereferences it.
    std::unique_ptr<MinMax> range = std::make_unique<MinMax>();
    int count = 0;
    void Reflect(FieldVisitor& v) override {
        // Hands out an address in a separate heap block. Its distance from the component differs
        // between instances, so an offset measured on one Boxed is wrong for another.
        v.Field("range", *range);
        // Lies inside the object, so one class has a field of each sort and both have to copy
        // correctly.
        v.Field("count", count);
    }
};

TEST_F(Copy, FieldsOutsideTheObjectAreCopiedOnEveryCopy) {
    SceneObject& source = world.CreateObject("Source");
    Boxed& b = source.AddComponent<Boxed>();
    // The source changes before each copy, with max going 10, 11, 12 and count 0, 1, 2, so a value
    // or address kept from an earlier round would fail in a later one.
    for (int i = 0; i < 3; ++i) {
        b.range->max = 10.0f + i;
        b.count = i;
        Boxed& copy = Instantiate(b);
        EXPECT_EQ(copy.range->max, 10.0f + i) << "copy " << i;
        EXPECT_EQ(copy.count, i) << "copy " << i;
        // Each copy keeps its own block; sharing the source's would leave two unique_ptrs owning
        // the same memory.
        EXPECT_NE(copy.range.get(), b.range.get());
    }
}

TEST_F(Copy, ClassesWithAFixedLayoutCopyTheSameAtEveryCopy) {
    SceneObject& source = Template("templates/probe.json");
    // Repeated so that copies after the first are checked as well, in case they reuse what was
    // learned about the class.
    for (int i = 0; i < 3; ++i) {
        SceneObject& copy = Instantiate(source);
        Probe& main = *copy.GetComponent<Probe>();
        EXPECT_EQ(main.label, "main probe");
        EXPECT_EQ(main.spot.Get(), &copy.FindChild("spot")->GetTransform()) << "copy " << i;
        // The list's records lie in storage of their own for each copy, so a reference in one has
        // to be found through that copy's list even when the rest of the layout is fixed.
        EXPECT_EQ(main.orders[0].spot.Get(), &copy.FindChild("col1")->GetTransform()) << "copy " << i;
    }
}

}  // namespace
}  // namespace contenttest
