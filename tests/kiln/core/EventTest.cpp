// Events: wired responses then listeners, listeners added and removed while the event runs,
// and targets that are gone.

#include "CoreFixture.h"
#include "kiln/core/Event.h"

namespace kiln::test {
namespace {

using IntEvent = Event<int>;
using Listener = IntEvent::Listener;

/// A listener component that writes "<name>:<value>" into a shared list and can act on the
/// event from inside its call.
class Ear : public Component {
    KILN_OBJECT(Ear, Component)
public:
    Lines* heard = nullptr;
    // Empty unless a test sets it. It runs after the line is recorded, so whatever it triggers,
    // such as a nested Invoke, shows up later in the list.
    std::function<void()> onHear;
    void Hear(int v) {
        heard->push_back(Name() + ":" + std::to_string(v));
        if (auto act = onHear) act();  // the action may clear itself
    }
    // Writes a different line than Hear, so a test can tell a wired response from a listener. Its
    // signature matches Hear's, so it can also be bound as a listener that is unequal to the one L
    // makes.
    void Wired(int v) { heard->push_back(Name() + ":wired " + std::to_string(v)); }
};

class Events : public CoreTest {
protected:
    IntEvent event;
    Lines heard;

    // Every Ear of a test shares the one list, which makes the order of calls across objects
    // visible. The pointer must be set before the event reaches the Ear, because Hear and Wired
    // use it unchecked.
    Ear& MakeEar(const std::string& name) {
        Ear& e = world.CreateObject(name).AddComponent<Ear>();
        e.heard = &heard;
        return e;
    }
    // Builds a new Listener on each call. Removing with L(e) therefore works only because
    // listeners compare equal by what they are bound to, not by being the same instance.
    static Listener L(Ear& e) { return Listener::Bind(&e, &Ear::Hear); }
    void Wire(Ear& e, int argument) {
        // The entry holds the target as a Ref, the method name as text, the stored argument and
        // the function that does the call. That function casts without a check, so the target must
        // be an Ear and the argument must hold an int.
        event.Wired().push_back({Ref<Object>(&e), "Wired", WiredArgument(argument),
                                 [](Object& target, const WiredArgument& arg, int v) {
                                     static_cast<Ear&>(target).Wired(v + std::get<int>(arg));
                                 }});
    }
};

// The listeners are added as b, a and the responses wired as a, b, after the listeners. The result
// thus can't come from creation order or from the order of registration across the two lists. The
// wired lines add the stored argument to the value: 1 + 100 = 101 and 1 + 200 = 201.
TEST_F(Events, WiredResponsesRunFirstThenListenersInOrder) {
    Ear& a = MakeEar("a");
    Ear& b = MakeEar("b");
    event.AddListener(L(b));
    event.AddListener(L(a));
    Wire(a, 100);
    Wire(b, 200);
    event.Invoke(1);
    EXPECT_EQ(heard, (Lines{"a:wired 101", "b:wired 201", "b:1", "a:1"}));
    EXPECT_EQ(event.ListenerCount(), 2u);
    EXPECT_EQ(event.WiredCount(), 2u);
    EXPECT_EQ(event.WiredMethod(1), "Wired");
}

TEST_F(Events, ListenerAddedDuringInvokeIsCalledFromTheNextInvokeOn) {
    Ear& a = MakeEar("a");
    Ear& b = MakeEar("b");
    a.onHear = [&] {
        // Clearing the action first keeps the second Invoke from adding b once more.
        a.onHear = nullptr;
        event.AddListener(L(b));
    };
    event.AddListener(L(a));
    event.Invoke(1);
    EXPECT_EQ(heard, (Lines{"a:1"}));
    event.Invoke(2);
    EXPECT_EQ(heard, (Lines{"a:1", "a:2", "b:2"}));
}

// One row of the removal table. The indexes count e0, e1, e2 in the order they are added to the
// event.
struct RemovalCase {
    const char* name;
    int removedBy;  ///< index of the listener whose call removes
    std::vector<int> removes;  ///< indexes of the listeners it removes (-1: all)
    Lines first, second;  ///< what the first and second Invoke reach
};

class RemovalDuringInvoke : public Events, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalDuringInvoke, RemovedListenersAreNotCalledAgain) {
    const RemovalCase& c = GetParam();
    std::vector<Ear*> ears{&MakeEar("e0"), &MakeEar("e1"), &MakeEar("e2")};
    for (Ear* e : ears) event.AddListener(L(*e));
    ears[static_cast<std::size_t>(c.removedBy)]->onHear = [&] {
        // The action must run once only: on the second Invoke the same listeners would be gone
        // already, RemoveListener would return false and the check below would fail.
        ears[static_cast<std::size_t>(c.removedBy)]->onHear = nullptr;
        for (int r : c.removes) {
            if (r < 0)
                event.RemoveAllListeners();
            else
                EXPECT_TRUE(event.RemoveListener(L(*ears[static_cast<std::size_t>(r)])));  // rebuilt: equal
        }
    };
    event.Invoke(1);
    EXPECT_EQ(heard, c.first);
    heard.clear();
    event.Invoke(2);
    EXPECT_EQ(heard, c.second);
}

// "Later" and "Everyone" cut off listeners not reached yet, so these are missing from the first
// Invoke already. In "Earlier", e2 removes e0 after e0 was called, so the first list is full and
// only the second shrinks. "SeveralAtOnce" has e1 remove e0, e2 and itself, which leaves e2
// uncalled and the event empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalDuringInvoke,
    ::testing::Values(RemovalCase{"Later", 0, {2}, {"e0:1", "e1:1"}, {"e0:2", "e1:2"}},
                      RemovalCase{"Itself", 1, {1}, {"e0:1", "e1:1", "e2:1"}, {"e0:2", "e2:2"}},
                      RemovalCase{"Earlier", 2, {0}, {"e0:1", "e1:1", "e2:1"}, {"e1:2", "e2:2"}},
                      RemovalCase{"Everyone", 0, {-1}, {"e0:1"}, {}},
                      RemovalCase{"SeveralAtOnce", 1, {0, 2, 1}, {"e0:1", "e1:1"}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Events, NestedInvokeAndRemovalKeepTheListIntact) {
    Ear& a = MakeEar("a");
    Ear& b = MakeEar("b");
    int depth = 0;
    a.onHear = [&] {
        // The nested Invoke calls this action again with depth at 1, which ends the recursion. The
        // outer Invoke then resumes and must skip b, which was removed beneath it, so the lines
        // are "a:1" and "a:9" and no "b:1".
        if (depth++ == 0) {
            event.RemoveListener(L(b));
            event.Invoke(9);  // nested: b is gone already
        }
    };
    event.AddListener(L(a));
    event.AddListener(L(b));
    event.Invoke(1);
    EXPECT_EQ(heard, (Lines{"a:1", "a:9"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(Events, RemovingTakesOneEqualListenerAtATime) {
    Ear& a = MakeEar("a");
    event.AddListener(L(a));
    event.AddListener(L(a));
    // Same target but another method, so it matches nothing and both entries stay.
    EXPECT_FALSE(event.RemoveListener(Listener::Bind(&a, &Ear::Wired)));
    EXPECT_TRUE(event.RemoveListener(L(a)));
    event.Invoke(1);
    EXPECT_EQ(heard, (Lines{"a:1"}));
    EXPECT_TRUE(event.RemoveListener(L(a)));
    EXPECT_FALSE(event.RemoveListener(L(a)));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(Events, TargetsAreReachedUntilRemovedThenSkipped) {
    Ear& gone = MakeEar("gone");
    Ear& stays = MakeEar("stays");
    Wire(gone, 0);
    event.AddListener(L(gone));
    event.AddListener(L(stays));
    world.Destroy(gone.Owner());
    event.Invoke(1);  // destroyed, but it exists until the end of the frame
    EXPECT_EQ(heard, (Lines{"gone:wired 1", "gone:1", "stays:1"}));
    RunFrames(1);
    heard.clear();
    // Neither list was cleaned by hand: the wired response and the listener of the removed Ear are
    // passed over, and the live listener after them is still reached.
    event.Invoke(2);
    EXPECT_EQ(heard, (Lines{"stays:2"}));
}

TEST_F(Events, CopiesCarryTheWiredResponsesButNotTheListeners) {
    Ear& a = MakeEar("a");
    Wire(a, 10);
    event.AddListener(L(a));
    // The copied response still points to the same Ear, so invoking the copy writes into the
    // shared list: 1 + 10 = 11.
    IntEvent copy = event;
    copy.Invoke(1);
    EXPECT_EQ(heard, (Lines{"a:wired 11"}));
    EXPECT_EQ(copy.ListenerCount(), 0u);
}

}  // namespace
}  // namespace kiln::test
