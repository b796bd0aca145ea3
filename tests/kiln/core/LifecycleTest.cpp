// Hook order and timing of components: creation, first frame, per-frame, destruction,
// activation, enabling, and the app's notices.

#include "CoreFixture.h"
#include "kiln/core/HookRecording.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"

namespace kiln::test {
namespace {

using Lifecycle = CoreTest;

TEST_F(Lifecycle, CreationRunsAwakeThenOnEnableInsideTheCall) {
    SceneObject& o = world.CreateObject("A");
    o.AddComponent<Recorder>(&log);
    EXPECT_EQ(Taken(), (Lines{"A:Awake", "A:OnEnable"}));
    // A second component on the same object wakes on its own, also at once.
    o.AddComponent<Recorder>(&log);
    EXPECT_EQ(Taken(), (Lines{"A:Awake", "A:OnEnable"}));
}

TEST_F(Lifecycle, ActivatingRunsParentHooksThenChildrenAndAwakeOnlyOnce) {
    Recorder& p = Make("P", false);
    Recorder& c = MakeChild(p, "C");
    EXPECT_TRUE(Taken().empty()) << "an inactive object must not wake";
    EXPECT_FALSE(c.Owner().ActiveInHierarchy());
    // The child's own flag stays on; it is inactive only through its parent. That is why
    // activating P alone is enough to wake C.
    EXPECT_TRUE(c.Owner().ActiveSelf());

    p.Owner().SetActive(true);
    EXPECT_EQ(Taken(), (Lines{"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable"}));
    // Deactivation also goes from parent to child, and the second activation brings no further
    // Awake.
    p.Owner().SetActive(false);
    EXPECT_EQ(Taken(), (Lines{"P:OnDisable", "C:OnDisable"}));
    p.Owner().SetActive(true);
    EXPECT_EQ(Taken(), (Lines{"P:OnEnable", "C:OnEnable"}));
}

TEST_F(Lifecycle, HooksSeeTheWholeSubtreeActiveAlready) {
    Recorder& p = Make("P", false);
    Recorder& c = MakeChild(p, "C");
    MakeChild(c, "G").Owner().SetActive(false);
    std::vector<std::size_t> found;
    // This runs in P's Awake, before C's own hooks. It finds two recorders, P and C, only if the
    // active state of the subtree was set before the first hook ran.
    p.actions["Awake"] = [&] { found.push_back(p.Owner().GetComponentsInChildren<Recorder>().size()); };
    p.actions["OnEnable"] = [&] { found.push_back(c.Owner().ActiveInHierarchy() ? 1 : 0); };
    p.Owner().SetActive(true);
    EXPECT_EQ(found, (std::vector<std::size_t>{2, 1}))
        << "the parent and its active child, not the inactive grandchild";
    EXPECT_EQ(Taken(), (Lines{"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable"}));

    // A child switched off by its parent's hook, before its own hooks ran, gets none.
    p.Owner().SetActive(false);
    // Drops the OnDisable lines of the deactivation, so the check below sees the next activation
    // alone.
    Taken();
    // C is switched off between P's OnEnable and its own. As its OnEnable has not run, it must get
    // no OnDisable either.
    p.actions["OnEnable"] = [&] { c.Owner().SetActive(false); };
    p.Owner().SetActive(true);
    EXPECT_EQ(Taken(), (Lines{"P:OnEnable"}));
    EXPECT_FALSE(c.Owner().ActiveInHierarchy());
}

TEST_F(Lifecycle, AHookRecordingHearsOfEachAwakeAndStartJustBeforeItRuns) {
    Make("Before");  // woken before the recording was asked for: its Awake is not heard of
    Taken();
    world.Service<HookRecording>().running = [&](const Component& c, RecordedHook hook) {
        if (c.ClassName() != Recorder::StaticClassName) return;  // every object's Transform wakes too
        // The notice goes into the same log as the hooks themselves, so its place directly before
        // each hook line is what proves the timing.
        log.push_back("heard " + c.Name() + (hook == RecordedHook::Awake ? ":Awake" : ":Start"));
    };
    Recorder& p = Make("P");
    MakeChild(p, "C");
    Make("Off", false);  // asleep: nothing runs, nothing is heard
    EXPECT_EQ(Taken(),
              (Lines{"heard P:Awake", "P:Awake", "P:OnEnable", "heard C:Awake", "C:Awake", "C:OnEnable"}));
    // "Before" is heard here although its Awake was not, since its Start comes due after the
    // recording was set. The filter keeps both the notice and the hook line, as both contain
    // "Start".
    EXPECT_EQ(Only(Frame(), "Start"), (Lines{"heard Before:Start", "Before:Start", "heard P:Start", "P:Start",
                                             "heard C:Start", "C:Start"}));
    world.Service<HookRecording>().running = nullptr;
    Make("After");
    EXPECT_EQ(Taken(), (Lines{"After:Awake", "After:OnEnable"}));
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstUpdateAndNeverAgain) {
    Recorder& a = Make("A");
    Taken();
    EXPECT_EQ(Frame(), (Lines{"A:Start", "A:Update", "A:LateUpdate"}));
    EXPECT_EQ(Frame(), (Lines{"A:Update", "A:LateUpdate"}));
    // Neither way of switching the component off and on resets the fact that it has started, so
    // the next frame goes straight to Update.
    a.Owner().SetActive(false);
    a.Owner().SetActive(true);
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(Taken(), (Lines{"A:OnDisable", "A:OnEnable", "A:OnDisable", "A:OnEnable"}));
    EXPECT_EQ(Frame(), (Lines{"A:Update", "A:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentMadeDuringUpdateStartsInTheNextFrame) {
    Recorder& a = Make("A");
    RunFrames(1);
    bool made = false;
    a.actions["Update"] = [&] {
        // The action stays installed for the second frame, where the flag keeps it from making
        // another B.
        if (made) return;
        made = true;
        Make("B");
    };
    // B wakes in the middle of A's Update but gets no LateUpdate in this frame, as it has not
    // started. In the next frame its Start comes ahead of every Update, including A's.
    EXPECT_EQ(Frame(), (Lines{"A:Update", "B:Awake", "B:OnEnable", "A:LateUpdate"}));
    EXPECT_EQ(Frame(), (Lines{"B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentEnabledDuringUpdateBeforeItsFirstFrameStartsNextFrame) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    // B has woken already but is switched off before any frame, so its Start is still due when A
    // enables it.
    b.SetEnabled(false);
    RunFrames(1);
    a.actions["Update"] = [&] { b.SetEnabled(true); };
    Lines first = Frame();
    // B comes after A in the order, yet being enabled during A's Update does not let it join the
    // running frame. OnEnable is immediate; Start and the per-frame hooks wait.
    EXPECT_EQ(Only(first, "B:"), (Lines{"B:OnEnable"}));
    a.actions.clear();
    EXPECT_EQ(Only(Frame(), "B:"), (Lines{"B:Start", "B:Update", "B:LateUpdate"}));
}

TEST_F(Lifecycle, HooksRunInCreationOrder) {
    Make("A");
    Recorder& b = Make("B");
    Make("C");
    // B's object moves to the front of the roots; creation order still rules.
    b.GetTransform().SetAsFirstSibling();
    RunFrames(1);
    // The filter "Update" also matches "LateUpdate", so this one list checks the order within both
    // phases and that the first phase is complete before the second.
    EXPECT_EQ(Only(Frame(), "Update"),
              (Lines{"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedObjectGoesAtTheEndOfTheFrameWithItsSubtree) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& child = MakeChild(b, "Bc");
    // A Ref does not keep its target alive, so these turn to none once the removal is done.
    Ref<Recorder> bRef(&b), childRef(&child);
    Ref<SceneObject> objectRef(&b.Owner());
    RunFrames(1);

    bool refAliveInLate = false;
    a.actions["Update"] = [&] { world.Destroy(b.Owner()); };
    // During the rest of the frame both facts hold at once: the Refs still reach the objects, and
    // the object reports itself as destroyed.
    a.actions["LateUpdate"] = [&] { refAliveInLate = bRef && childRef && b.Owner().IsDestroyed(); };
    Lines frame = Frame();
    // It still exists for the rest of the frame (B updates after A), then goes with its child.
    EXPECT_EQ(Only(frame, "B"), (Lines{"B:Update", "Bc:Update", "B:LateUpdate", "Bc:LateUpdate",
                                       "B:OnDisable", "Bc:OnDisable", "B:OnDestroy", "Bc:OnDestroy"}));
    EXPECT_TRUE(refAliveInLate);
    EXPECT_TRUE(bRef.IsNone());
    EXPECT_TRUE(childRef.IsNone());
    EXPECT_TRUE(objectRef.IsNone());
    // The actions hold references to b, which no longer exists, so they must be gone before
    // another frame runs.
    a.actions.clear();
    EXPECT_EQ(Frame(), (Lines{"A:Update", "A:LateUpdate"}));
    EXPECT_EQ(world.ActiveScene().Roots().size(), 1u);
}

TEST_F(Lifecycle, DestroyedComponentGoesAloneAndItsObjectStays) {
    Recorder& a = Make("A");
    // Both recorders sit on one object and log under its name, so their lines look alike and are
    // told apart by count.
    Recorder& second = a.Owner().AddComponent<Recorder>(&log);
    Ref<Recorder> secondRef(&second);
    RunFrames(1);
    a.actions["Update"] = [&] {
        a.actions.erase("Update");
        world.Destroy(second);
        EXPECT_TRUE(secondRef) << "destroying only marks it";
    };
    Lines frame = Frame();
    // The marked component still gets its Update and LateUpdate, hence the doubled lines. The
    // single OnDisable and OnDestroy belong to it alone.
    EXPECT_EQ(frame,
              (Lines{"A:Update", "A:Update", "A:LateUpdate", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}));
    EXPECT_TRUE(secondRef.IsNone());
    EXPECT_EQ(a.Owner().Components().size(), 2u);  // the Transform and the first recorder
    EXPECT_EQ(Frame(), (Lines{"A:Update", "A:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedBetweenFramesRunsNoPerFrameHookAgain) {
    Recorder& a = Make("A");
    Ref<Recorder> ref(&a);
    RunFrames(1);
    // Marked outside a frame, unlike the test above where it happens during Update. The next frame
    // then runs just the removal hooks, without a last Update.
    world.Destroy(a.Owner());
    EXPECT_TRUE(ref);
    EXPECT_EQ(Frame(), (Lines{"A:OnDisable", "A:OnDestroy"}));
    EXPECT_TRUE(ref.IsNone());
}

TEST_F(Lifecycle, MadeAndDestroyedInOneFrameNeverStarts) {
    Recorder& a = Make("A");
    RunFrames(1);
    a.actions["Update"] = [&] {
        a.actions.clear();
        Recorder& b = Make("B");
        world.Destroy(b.Owner());
    };
    // B woke inside the call to Make, so its removal at the end of the same frame owes it
    // OnDisable and OnDestroy. Start, due in the next frame, never comes.
    EXPECT_EQ(Only(Frame(), "B:"), (Lines{"B:Awake", "B:OnEnable", "B:OnDisable", "B:OnDestroy"}));
    EXPECT_TRUE(Only(Frame(), "B:").empty());
}

TEST_F(Lifecycle, InactiveObjectThatNeverWokeIsRemovedWithoutHooks) {
    Recorder& a = Make("A", false);
    Ref<Recorder> ref(&a);
    // OnDisable and OnDestroy answer an earlier OnEnable and Awake. This object had neither, so it
    // leaves without a line.
    world.Destroy(a.Owner());
    RunFrames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ref.IsNone());
}

TEST_F(Lifecycle, DisablingInsideAwakeSkipsTheEnableHooksEntirely) {
    // Made inactive so that the action can be installed before Awake runs; on an active object
    // Awake would be over when Make returns.
    Recorder& a = Make("A", false);
    a.actions["Awake"] = [&] { a.SetEnabled(false); };
    a.Owner().SetActive(true);
    EXPECT_EQ(Taken(), (Lines{"A:Awake"})) << "no OnDisable without an OnEnable before it";
    EXPECT_TRUE(Frame().empty());
    // Awake is not repeated: the late enabling brings the first OnEnable, and Start follows in the
    // next frame.
    a.SetEnabled(true);
    EXPECT_EQ(Taken(), (Lines{"A:OnEnable"}));
    EXPECT_EQ(Frame(), (Lines{"A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(Lifecycle, EnableAndDisableHooksStayPairedWhenHooksSwitchStateBack) {
    Recorder& a = Make("A", false);
    a.actions["OnEnable"] = [&] {
        // Taken out so that the action acts on a single OnEnable.
        a.actions.erase("OnEnable");
        a.SetEnabled(false);
    };
    a.Owner().SetActive(true);
    // OnEnable did run here, so switching off inside it must still bring the matching OnDisable.
    // The disabled component then gets no Start either.
    EXPECT_EQ(Taken(), (Lines{"A:Awake", "A:OnEnable", "A:OnDisable"}));
    EXPECT_FALSE(a.IsActiveAndEnabled());
    EXPECT_TRUE(Frame().empty());
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameHooksUntilEnabled) {
    Recorder& a = Make("A");
    RunFrames(1);
    Taken();
    a.SetEnabled(false);
    EXPECT_EQ(Taken(), (Lines{"A:OnDisable"}));
    EXPECT_TRUE(Frame().empty());
    a.SetEnabled(true);
    EXPECT_EQ(Taken(), (Lines{"A:OnEnable"}));
    EXPECT_EQ(Frame(), (Lines{"A:Update", "A:LateUpdate"}));
}

TEST_F(Lifecycle, DisabledDuringTheFrameMissesItsLaterHooks) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    RunFrames(1);
    a.actions["Update"] = [&] {
        a.actions.clear();
        // A updates before B, so B is switched off ahead of both its Update and its LateUpdate in
        // this frame and misses them both.
        b.SetEnabled(false);
    };
    EXPECT_EQ(Only(Frame(), "B:"), (Lines{"B:OnDisable"}));
}

TEST_F(Lifecycle, PauseAndQuitReachEnabledComponentsOnActiveObjectsOnly) {
    // A is the one that qualifies. B is disabled, C is inactive itself, and Pc is switched on but
    // sits under an inactive parent.
    Make("A");
    Make("B").SetEnabled(false);
    Make("C", false);
    Recorder& p = Make("P", false);
    MakeChild(p, "Pc");
    Taken();
    world.NotifyPause(true);
    world.NotifyPause(false);
    world.NotifyQuit();
    EXPECT_EQ(Taken(), (Lines{"A:Pause(true)", "A:Pause(false)", "A:Quit"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Recorder& p = Make("P", false);
    Recorder& a = Make("A");
    Taken();
    // No SetActive call is involved: the new parent alone changes whether A is active in the
    // hierarchy, and this must run the same hooks. A has woken before, so moving it back brings
    // OnEnable without Awake.
    a.GetTransform().SetParent(&p.GetTransform());
    EXPECT_EQ(Taken(), (Lines{"A:OnDisable"}));
    a.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Taken(), (Lines{"A:OnEnable"}));
}

TEST_F(Lifecycle, TheTransformCannotBeDestroyedAlone) {
    LogCapture capture;
    Recorder& a = Make("A");
    world.Destroy(a.GetTransform());
    RunFrames(1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Transform of 'A'"), 1);
    // The Transform is still there and still the first component, so the refused call changed
    // nothing.
    EXPECT_EQ(&a.Owner().GetTransform(), a.Owner().Components()[0].get());
}

/// Has a LateUpdate only: the frame must drop its missing Update and FixedUpdate, not this.
class LateOnly : public Component {
    KILN_OBJECT(LateOnly, Component)
public:
    int lates = 0;

protected:
    void LateUpdate() override { ++lates; }
};

TEST_F(Lifecycle, ComponentWithSomePerFrameHooksGetsExactlyThoseEveryFrame) {
    LateOnly& late = world.CreateObject("late").AddComponent<LateOnly>();
    RunFrames(4);  // frames with and without physics steps
    // One LateUpdate per frame makes 4. The frame spent disabled adds none and the two after it
    // add 2, which gives 6.
    EXPECT_EQ(late.lates, 4);
    late.SetEnabled(false);
    RunFrames(1);
    late.SetEnabled(true);
    RunFrames(2);
    EXPECT_EQ(late.lates, 6);
}

TEST_F(Lifecycle, MisusesAreRefusedWithAnError) {
    LogCapture capture;
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Taken();
    // A component that is attached already stays where it is.
    std::shared_ptr<Component> shared = std::static_pointer_cast<Component>(a.shared_from_this());
    // The call must neither move the component nor list it twice: A stays its owner, and B keeps
    // just its Transform and its own recorder.
    b.Owner().Attach(shared);
    EXPECT_EQ(&a.Owner(), world.ActiveScene().Roots()[0].get());
    EXPECT_EQ(b.Owner().Components().size(), 2u);
    // A component on no object can't be destroyed (and the free function ignores it).
    auto loose = std::make_shared<Plain>();
    // The World's Destroy reports the unattached component, while the free function says nothing
    // for it or for null. This is why "on no object" is counted once below.
    world.Destroy(*loose);
    Destroy(loose.get());
    Destroy(static_cast<Component*>(nullptr));
    EXPECT_FALSE(loose->IsAttached());
    // Layers are 0..31.
    EXPECT_FALSE(a.Owner().SetLayer(32));
    EXPECT_FALSE(a.Owner().SetLayer(-1));
    EXPECT_TRUE(a.Owner().SetLayer(31));
    EXPECT_EQ(a.Owner().Layer(), 31);
    EXPECT_EQ(capture.Count(LogLevel::Error, "attached already"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "on no object"), 1);
    // One error each for 32 and -1. Layer 31, the upper end, is accepted without one.
    EXPECT_EQ(capture.Count(LogLevel::Error, "outside 0..31"), 2);
    EXPECT_TRUE(Taken().empty());
}

TEST_F(Lifecycle, WhatIsAddedToAnObjectDuringItsRemovalGoesWithIt) {
    LogCapture capture;
    Recorder& a = Make("A");
    Ref<SceneObject> objectRef(&a.Owner());
    Ref<Plain> late;
    Ref<SceneObject> lateChild;
    // Runs while A is being removed. The component added here must go in the same pass, as no
    // later one would find the object. The reparenting is refused, so the new child remains a root
    // and outlives A.
    a.actions["OnDestroy"] = [&] {
        late = &a.Owner().AddComponent<Plain>();
        SceneObject& c = world.CreateObject("late child");
        c.GetTransform().SetParent(&a.GetTransform());
        lateChild = &c;
    };
    world.Destroy(a.Owner());
    RunFrames(1);
    EXPECT_TRUE(objectRef.IsNone());
    EXPECT_TRUE(late.IsNone());
    // The world's lists hold nothing of the removed object (the sanitizer build reads them).
    EXPECT_TRUE(world.FindAll<Plain>().empty());
    // A removed object takes no new children: the child stays where it was.
    EXPECT_EQ(capture.Count(LogLevel::Error, "'late child' under 'A'"), 1);
    // Must stop the test if it fails, since the lines below reach through the Ref.
    ASSERT_TRUE(lateChild);
    EXPECT_EQ(lateChild->Parent(), nullptr);
    EXPECT_TRUE(lateChild->ActiveInHierarchy());
}

}  // namespace
}  // namespace kiln::test
