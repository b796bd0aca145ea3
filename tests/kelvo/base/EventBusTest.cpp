/*
 * Pins down how an EventBus delivers events: handler order, matching by type, queueing of nested
 * raises, failing handlers, and handler lists that change while they are being walked. Probes and
 * lambdas write lines to a Journal when called, so a test raises events and compares the journal
 * with the expected sequence. The fixture gives each EventBusTest case a fresh bus, journal and
 * log capture. The last test covers CentralBus, which is reached through static calls and so has
 * to be set up for a world first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kelvo/base/events/CentralBus.h"
#include "kelvo/base/events/EventBus.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

namespace Kelvo::Events {
namespace {

// A Ping raised without setting the value shows up in the journal as "name:0".
struct Ping : IEvent {
    int value = 0;
};
struct Pong : IEvent {
    int value = 0;
};
/// Derives from Ping, but is its own event type: Ping handlers never see it.
struct LoudPing : Ping {};

/// Records the order handlers ran in; each probe is a distinct handler target.
struct Journal {
    std::vector<std::string> lines;
};

// Holds only a pointer to the journal, which must outlive it. The name tells probes apart in the
// recorded lines.
struct Probe {
    Journal* journal = nullptr;
    std::string name;
    void OnPing(Ping& e) { journal->lines.push_back(name + ":" + std::to_string(e.value)); }
    void OnPong(Pong& e) { journal->lines.push_back(name + ":pong" + std::to_string(e.value)); }
    void OnLoudPing(LoudPing&) { journal->lines.push_back(name + ":loud"); }
};

// Makes a new handler on each call. Two made from the same probe compare equal, so a test can
// unsubscribe without keeping the one it subscribed.
EventBus::Handler<Ping> PingOf(Probe& p) {
    return EventBus::Handler<Ping>::Bind(&p, &Probe::OnPing);
}
EventBus::Handler<Pong> PongOf(Probe& p) {
    return EventBus::Handler<Pong>::Bind(&p, &Probe::OnPong);
}

// Wraps a callable as a handler. The owner is null for all of them, so the id alone sets apart
// handlers of one event type: the same id means equal, whatever the callable does.
template <class T, class F>
EventBus::Handler<T> Do(std::uintptr_t id, F f) {
    return EventBus::Handler<T>::Lambda(static_cast<const void*>(nullptr), id, std::move(f));
}

class EventBusTest : public ::testing::Test {
protected:
    // Each probe is allocated by itself, because handlers and the returned references point at it
    // and must stay valid when the vector grows.
    Probe& MakeProbe(const std::string& name) {
        probes.push_back(std::make_unique<Probe>(Probe{&journal, name}));
        return *probes.back();
    }
    Journal journal;
    std::vector<std::unique_ptr<Probe>> probes;
    // Declared after the probes and the journal, so it is destroyed before the objects its
    // handlers point to.
    EventBus bus;
    kiln::LogCapture log;
};

TEST_F(EventBusTest, PriorityDescendingThenSubscriptionOrder) {
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Probe& c = MakeProbe("c");
    Probe& d = MakeProbe("d");
    // Subscribed out of priority order on purpose: b (5) must move ahead of a, while a and c tie
    // at 0 and keep the order they were added in.
    bus.Subscribe(PingOf(a), 0);
    bus.Subscribe(PingOf(b), 5);
    bus.Subscribe(PingOf(c), 0);
    bus.Subscribe(PingOf(d), -1.5f);
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"b:0", "a:0", "c:0", "d:0"}));
}

TEST_F(EventBusTest, ReachesOnlyHandlersOfTheExactType) {
    Probe& a = MakeProbe("a");
    bus.Subscribe(PingOf(a));
    bus.Subscribe(EventBus::Handler<LoudPing>::Bind(&a, &Probe::OnLoudPing));
    bus.Raise(LoudPing{});
    bus.Raise(Pong{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:loud"}));
}

TEST_F(EventBusTest, HandlersShareOneCopyAndTheRaisersValueStays) {
    Probe& last = MakeProbe("last");
    // Priority 1 runs before last, which therefore sees 1 + 10 = 11, while the raiser's own Ping
    // keeps its 1.
    bus.Subscribe(Do<Ping>(1, [](Ping& e) { e.value += 10; }), 1);
    bus.Subscribe(PingOf(last), 0);
    Ping mine;
    mine.value = 1;
    bus.Raise(mine);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"last:11"}));
    EXPECT_EQ(mine.value, 1);
}

TEST_F(EventBusTest, RaiseInsideAHandlerIsQueuedUntilTheOuterRaiseIsDone) {
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Probe& p = MakeProbe("p");
    bool returnedBeforeDelivery = false;
    bus.Subscribe(Do<Ping>(1,
                           [&](Ping& e) {
                               // The Ping queued below comes back to this handler with value 2;
                               // without this check it would raise more events without end.
                               if (e.value != 0) return;
                               Pong first;
                               first.value = 1;
                               bus.Raise(first);
                               Ping again;
                               again.value = 2;
                               bus.Raise(again);
                               // Priority 10 puts this handler ahead of a and b, so an empty
                               // journal and two queued events show that both nested raises
                               // returned without delivering.
                               returnedBeforeDelivery = journal.lines.empty() && bus.QueuedCount() == 2;
                           }),
                  10);
    bus.Subscribe(PingOf(a));
    bus.Subscribe(PingOf(b));
    // A queued Pong raises a third event: it joins the end of the same pass.
    bus.Subscribe(Do<Pong>(2, [&](Pong& e) {
        if (e.value == 1) {
            Pong later;
            later.value = 3;
            bus.Raise(later);
        }
    }));
    bus.Subscribe(PongOf(p));
    bus.Raise(Ping{});
    EXPECT_TRUE(returnedBeforeDelivery);
    // The queue starts as Pong 1, Ping 2. Delivering Pong 1 appends Pong 3 behind Ping 2, so the
    // order is first raised, first delivered.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:0", "b:0", "p:pong1", "a:2", "b:2", "p:pong3"}));
    EXPECT_FALSE(bus.IsRaising());
    EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST_F(EventBusTest, AFailingHandlerIsLoggedAndDeliveryGoesOn) {
    Probe& after = MakeProbe("after");
    bus.Subscribe(Do<Ping>(1, [](Ping&) { throw std::runtime_error("brick not found"); }), 1);
    // Not a std::exception, so it has no message to log, yet it must be caught as well.
    bus.Subscribe(Do<Ping>(2, [](Ping&) { throw 42; }), 1);
    bus.Subscribe(PingOf(after));
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"after:0"}));
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "Ping failed: brick not found"), 1);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "Ping failed: an exception that is not a std::exception"), 1);
    // The bus is usable again afterwards.
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines.size(), 2u);
}

TEST_F(EventBusTest, SubscribingDuringARaiseRunsOnlyWhenPlacedAfterTheRunningHandler) {
    Probe& low = MakeProbe("low");
    Probe& same = MakeProbe("same");
    Probe& high = MakeProbe("high");
    Probe& tail = MakeProbe("tail");
    bool once = false;
    bus.Subscribe(Do<Ping>(1,
                           [&](Ping&) {
                               journal.lines.push_back("adder");
                               // The second raise must find the handlers added by the first one,
                               // not add them again.
                               if (once) return;
                               once = true;
                               bus.Subscribe(PingOf(high), 9);  // lands before the running handler
                               bus.Subscribe(PingOf(same), 5);  // after it: runs now
                               bus.Subscribe(PingOf(low), -1);
                           }),
                  5);
    bus.Subscribe(PingOf(tail), 0);
    bus.Raise(Ping{});
    // After the three calls the list is high 9, adder 5, same 5, tail 0, low -1. The raise goes on
    // from adder, so high has missed its turn and the rest still run.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"adder", "same:0", "tail:0", "low:0"}));
    journal.lines.clear();
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"high:0", "adder", "same:0", "tail:0", "low:0"}));
}

TEST_F(EventBusTest, UnsubscribingDuringARaise) {
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Probe& c = MakeProbe("c");
    // Removes itself, the handler after it and one before it, all while it runs. The lines after
    // the first removal still use its captures, so the bus has to keep a running handler alive
    // until it returns.
    auto selfRemover = Do<Ping>(7, [&](Ping&) {
        journal.lines.push_back("self");
        bus.Unsubscribe(Do<Ping>(7, [](Ping&) {}));  // equal by owner and id
        bus.Unsubscribe(PingOf(b));  // the one right after: must not run
        bus.Unsubscribe(PingOf(a));  // already ran
    });
    bus.Subscribe(PingOf(a), 2);
    bus.Subscribe(selfRemover, 1);
    bus.Subscribe(PingOf(b), 1);
    bus.Subscribe(PingOf(c), 0);
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:0", "self", "c:0"}));
    // Only c is left: a, b and the remover itself are gone.
    EXPECT_EQ(bus.HandlerCount<Ping>(), 1u);
    journal.lines.clear();
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c:0"}));
}

TEST_F(EventBusTest, ChangesBeforeTheCursorDoNotRepeatOrSkipHandlers) {
    // Each handler, the first time it runs, subscribes a new top-priority handler and removes
    // the oldest one: every original handler still runs exactly once.
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Probe& c = MakeProbe("c");
    Probe& x = MakeProbe("x");
    Probe& y = MakeProbe("y");
    int step = 0;
    bus.Subscribe(PingOf(a), 1);
    bus.Subscribe(Do<Ping>(1,
                           [&](Ping&) {
                               journal.lines.push_back("step");
                               if (step++ > 0) return;
                               // The list a, step, b, c becomes x, y, step, b, c, so the running
                               // handler moves from index 1 to 2. A cursor left at 1 would go on
                               // to index 2 and run step a second time.
                               bus.Subscribe(PingOf(x), 50);
                               bus.Subscribe(PingOf(y), 50);
                               bus.Unsubscribe(PingOf(a));
                           }),
                  1);
    bus.Subscribe(PingOf(b), 1);
    bus.Subscribe(PingOf(c), 0);
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:0", "step", "b:0", "c:0"}));
}

TEST_F(EventBusTest, EqualHandlersRunTwiceAndOneUnsubscribeRemovesBoth) {
    Probe& a = MakeProbe("a");
    bus.Subscribe(PingOf(a));
    // The same handler may be subscribed more than once, even with different priorities; each
    // entry gets its own call.
    bus.Subscribe(PingOf(a), 3);
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines.size(), 2u);
    bus.Unsubscribe(PingOf(a));  // a handler built anew from the same object and method
    Probe& stranger = MakeProbe("stranger");
    // Same method but another object, and never subscribed: removing it does nothing.
    bus.Unsubscribe(PingOf(stranger));
    bus.Raise(Ping{});
    EXPECT_EQ(journal.lines.size(), 2u);
    EXPECT_EQ(bus.HandlerCount<Ping>(), 0u);
}

// An event is not kept for handlers that subscribe later.
TEST_F(EventBusTest, AnEventWithoutHandlersIsDropped) {
    bus.Raise(Ping{});
    Probe& late = MakeProbe("late");
    bus.Subscribe(PingOf(late));
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST(CentralBusTest, BelongsToTheWorldThatMadeItOnLoad) {
    kiln::LogCapture log;
    kiln::World world(1);
    Journal journal;
    Probe probe{&journal, "p"};
    // No bus has been made for this world yet, so the raise only logs an error.
    CentralBus::Raise(Ping{});
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "before CentralBus::InitOnLoad"), 1);

    CentralBus::InitOnLoad(world);
    CentralBus::Subscribe(&probe, &Probe::OnPing);
    Ping p;
    p.value = 4;
    CentralBus::Raise(p);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p:4"}));
    CentralBus::Unsubscribe(&probe, &Probe::OnPing, 123.0f);  // the priority plays no part
    CentralBus::Raise(p);
    EXPECT_EQ(journal.lines.size(), 1u);

    // Renewing the bus from inside a handler is refused: the running raise needs it.
    CentralBus::Subscribe<Ping>(Do<Ping>(9, [&](Ping&) { CentralBus::InitOnLoad(world); }));
    // The probe was unsubscribed above, so this reaches just the handler that tries to renew the
    // bus.
    CentralBus::Raise(p);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "called while an event is being raised"), 1);
    // The handler is still counted, so the old bus stayed in place; a new one would have none.
    EXPECT_EQ(CentralBus::Bus()->HandlerCount<Ping>(), 1u);

    // Subscribed again so that the next raise would add a line if the old bus or its handlers
    // survived the renewal, which is allowed here because no raise is running.
    CentralBus::Subscribe(&probe, &Probe::OnPing);
    CentralBus::InitOnLoad(world);  // a new, empty bus
    CentralBus::Raise(p);
    EXPECT_EQ(journal.lines.size(), 1u);
    EXPECT_EQ(CentralBus::Bus()->HandlerCount<Ping>(), 0u);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, ""), 2);
}

}  // namespace
}  // namespace Kelvo::Events
