/*
 * Drives a game mode controller through waking, switching and lookups, and checks what it does to
 * its modes and in which order. The modes are recording subclasses that append to one journal in
 * the fixture, so a whole sequence can be compared at once. A test adds its modes while the
 * controller's object is still off and then calls Wake, because the controller sets up its list
 * when that object is switched on. After that GoTo causes the enter, exit and reset calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/base/core/GameMode.h"
#include "kelvo/base/core/GameModeController.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {
namespace {

/// A mode that writes what the controller does to it, and what it saw as current on entry.
class Recording : public GameMode {
    KILN_OBJECT(Recording, GameMode)
public:
    // Borrowed from the fixture and set by AddMode. It must be set before the controller wakes,
    // because set-up already calls OnExit, which writes through it.
    std::vector<std::string>* journal = nullptr;
    // The mode the controller reported as current while this one was being entered; null if there
    // was none.
    GameMode* currentOnEnter = nullptr;

    void OnEnter() override {
        journal->push_back("enter " + Name());
        Controller()->TryGetCurrentGameMode(currentOnEnter);
        GameMode::OnEnter();
    }
    void OnExit() override {
        journal->push_back("exit " + Name());
        GameMode::OnExit();
    }
    void OnReset() override { journal->push_back("reset " + Name()); }

    // Open the protected attach calls to the test.
    using GameMode::AddAutoEventListener;
    using GameMode::AddUniqueAutoEventListener;
};
class Menu : public Recording {
    KILN_OBJECT(Menu, Recording)
};
class Play : public Recording {
    KILN_OBJECT(Play, Recording)
};
// Derives from Play so that the tests can tell a lookup by exact class from a match on a base
// class.
class Bonus : public Play {
    KILN_OBJECT(Bonus, Play)
};

/// Holds a click event, like a button.
class Clicker : public kiln::Component {
    KILN_OBJECT(Clicker, kiln::Component)
public:
    kiln::Event<> onClick;
};

// A plain listener target outside the scene; its count shows how often a bound callback ran.
class Counter {
public:
    int clicks = 0;
    void Click() { ++clicks; }
};

class GameModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Switched off before the controller is added, or the controller would wake with an empty
        // list.
        controllerObject.SetActive(false);
        made = &controllerObject.AddComponent<GameModeController>();
    }
    template <class T>
    T& AddMode(const std::string& name) {
        T& mode = world.CreateObject(name).AddComponent<T>();
        mode.journal = &journal;
        // The position in this list matters: modes are set up in this order, and the duplicate
        // error reports the index.
        made->gameModeList.push_back(kiln::Ref<GameMode>(&mode));
        return mode;
    }
    /// Wakes the controller after its list is filled, as a scene load does.
    void Wake(bool keepJournal = false) {
        controllerObject.SetActive(true);
        // Set-up leaves every mode and so writes exit lines. They are dropped here so that a test
        // sees only what its own calls cause.
        if (!keepJournal) journal.clear();
    }

    kiln::LogCapture log;
    kiln::World world{1};
    std::vector<std::string> journal;
    kiln::SceneObject& controllerObject = world.CreateObject("Main");
    GameModeController* made = nullptr;
};

TEST_F(GameModeTest, CreationRegistersInitialisesAndLeavesEveryMode) {
    Menu& menu = AddMode<Menu>("Menu");
    Play& play = AddMode<Play>("Play");
    Wake(true);
    // Each mode is left during set-up without ever having been entered, in list order.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Menu", "exit Play"}));
    for (GameMode* m : std::vector<GameMode*>{&menu, &play}) {
        EXPECT_FALSE(m->Enabled());
        EXPECT_FALSE(m->Owner().ActiveSelf());
        ASSERT_NE(m->Controller(), nullptr);
        EXPECT_TRUE(m->AutoEventHandlers().empty());
    }
}

TEST_F(GameModeTest, TheNewModeIsEnteredBeforeTheOldOneIsLeft) {
    Menu& menu = AddMode<Menu>("Menu");
    Play& play = AddMode<Play>("Play");
    Wake();

    made->GoTo<Menu>();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Menu"}));
    // Nothing was current during the first entry.
    EXPECT_EQ(menu.currentOnEnter, nullptr);
    EXPECT_TRUE(menu.Owner().ActiveSelf());
    EXPECT_TRUE(menu.IsActiveAndEnabled());

    made->GoTo<Play>();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Menu", "enter Play", "exit Menu"}));
    // While Play was being entered the controller still reported Menu, so the current mode changes
    // only after OnEnter.
    EXPECT_EQ(play.currentOnEnter, &menu);
    EXPECT_EQ(made->CurrentGameMode(), &play);
    EXPECT_FALSE(menu.Owner().ActiveSelf());

    // Going to the mode that is already current resets it. The journal grows by one line, from 3
    // to 4, with no exit or enter.
    made->GoTo<Play>();
    EXPECT_EQ(journal.back(), "reset Play");
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, ""), 0);
}

TEST_F(GameModeTest, LookupsKeyOnTheExactClassButCurrentModeMatchesBases) {
    Bonus& bonus = AddMode<Bonus>("Bonus");
    Menu& menu = AddMode<Menu>("Menu");
    Wake();

    made->GoTo<Play>();  // only Bonus is registered: ignored without a word
    EXPECT_EQ(made->CurrentGameMode(), nullptr);
    EXPECT_EQ(log.Count(kiln::LogLevel::Info, "GameModeController on 'Main': 2 game modes registered"), 1);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, ""), 0);

    made->GoTo<Bonus>();
    Play* asPlay = nullptr;
    // Starts non-null to show that a failed match clears the caller's pointer.
    Menu* asMenu = &menu;
    // The current mode is a Bonus, which is also a Play, so asking for the base class succeeds.
    EXPECT_TRUE(made->TryGetCurrentGameMode(asPlay));
    EXPECT_EQ(asPlay, &bonus);
    EXPECT_FALSE(made->TryGetCurrentGameMode(asMenu));
    EXPECT_EQ(asMenu, nullptr);

    EXPECT_EQ(made->GetGameMode<Bonus>(), &bonus);
    // The registry has only the key Bonus, so the base class isn't found. Unlike GoTo above, this
    // lookup logs an error.
    EXPECT_EQ(made->GetGameMode<Play>(), nullptr);
    EXPECT_EQ(
        log.Count(kiln::LogLevel::Error, "no game mode of class Kelvo::Base::(anonymous namespace)::Play"),
        1);
}

TEST_F(GameModeTest, ASecondModeOfOneClassEndsTheSetUp) {
    AddMode<Menu>("Menu");
    AddMode<Menu>("Menu again");
    Play& play = AddMode<Play>("Play");
    Wake();
    // Index 1 is the second Menu. Set-up stops there, so Play at index 2 is never reached.
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "gameModeList[1] ('Menu again') is a second"), 1);
    EXPECT_TRUE(play.Owner().ActiveSelf());  // never initialised or left
    EXPECT_EQ(play.Controller(), nullptr);
    // After the broken set-up even a mode that is in the list can't be entered.
    made->GoTo<Play>();
    EXPECT_EQ(made->CurrentGameMode(), nullptr);
}

TEST_F(GameModeTest, AutoListenersAreDetachedWhenTheModeIsLeft) {
    Menu& menu = AddMode<Menu>("Menu");
    AddMode<Play>("Play");
    Wake();
    Clicker& button = world.CreateObject("Button").AddComponent<Clicker>();
    Clicker& doomed = world.CreateObject("Doomed").AddComponent<Clicker>();
    Counter once, twice;
    auto onceCallback = kiln::Delegate<void()>::Bind(&once, &Counter::Click);
    auto twiceCallback = kiln::Delegate<void()>::Bind(&twice, &Counter::Click);

    made->GoTo<Menu>();
    menu.AddUniqueAutoEventListener(button.onClick, button, onceCallback);
    // A separate delegate with the same target and method counts as equal to the first, so the
    // unique call adds nothing.
    menu.AddUniqueAutoEventListener(button.onClick, button,
                                    kiln::Delegate<void()>::Bind(&once, &Counter::Click));
    menu.AddAutoEventListener(button.onClick, button, twiceCallback);
    menu.AddAutoEventListener(button.onClick, button, twiceCallback);
    menu.AddAutoEventListener(doomed.onClick, doomed, onceCallback);
    // One unique listener, the same callback twice through the plain call, and one on doomed make
    // 4.
    EXPECT_EQ(menu.AutoEventHandlers().size(), 4u);
    button.onClick.Invoke();
    // The listener on doomed also calls once, but that event isn't invoked, so the count is 1.
    EXPECT_EQ(once.clicks, 1);
    EXPECT_EQ(twice.clicks, 2);

    world.Destroy(doomed.Owner());
    world.RunFrame(1.0f / 60);  // the event it held is gone before the mode is left
    // Leaving Menu must cope with a recorded handler whose event no longer exists and still detach
    // the ones on button.
    made->GoTo<Play>();
    EXPECT_EQ(button.onClick.ListenerCount(), 0u);
    EXPECT_TRUE(menu.AutoEventHandlers().empty());
    button.onClick.Invoke();
    EXPECT_EQ(once.clicks, 1);
    EXPECT_EQ(twice.clicks, 2);
}

}  // namespace
}  // namespace Kelvo::Base
