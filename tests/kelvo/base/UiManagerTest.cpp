/*
 * Drives a UI manager that copies panel templates under its canvas and shows them either as the
 * single current panel or as overlays. Tests first list templates in a collection, then call
 * Make(), since the manager registers them when its object wakes. Results are read from the
 * manager's child order, from the captured log, and from a journal in which the panels note their
 * Show and Hide calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/base/ui/UiManager.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/ui/Canvas.h"

namespace Kelvo::Base {
namespace {

// Global because the manager creates the panel copies itself, which leaves a test no moment to
// hand each copy its own list. It points at the fixture's lines while a test runs.
std::vector<std::string>* journal = nullptr;

/// Writes its shows and hides to the journal.
class Recorded : public BasePanel {
    // Each override writes its entry before calling the base, so the journal keeps the order in
    // which calls arrive. Entries use the object's name, and copies keep the name of their
    // template, hence "hide Play".
    KILN_ABSTRACT(Recorded, BasePanel)
public:
    void Show() override {
        journal->push_back("show " + Name());
        BasePanel::Show();
    }
    void Hide() override {
        journal->push_back("hide " + Name());
        BasePanel::Hide();
    }
};
class StartPanel : public Recorded {
    KILN_OBJECT(StartPanel, Recorded)
};
class PlayPanel : public Recorded {
    KILN_OBJECT(PlayPanel, Recorded)
};
class Joystick : public Recorded {
    KILN_OBJECT(Joystick, Recorded)
};
class Coins : public Recorded {
    KILN_OBJECT(Coins, Recorded)
};
class Missing : public Recorded {
    KILN_OBJECT(Missing, Recorded)
};

class UiManagerTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    // Runs before the fixture's members are destroyed, so the panels outlive the journal pointer.
    // A Show or Hide during the world's teardown would dereference null.
    void TearDown() override { journal = nullptr; }

    // Puts the source panel in the template scene, apart from the running one, and appends it to
    // the collection. The order of calls is the order of indices in the collection, which the
    // duplicate test relies on.
    template <class T>
    T& Template(const std::string& name) {
        T& t = world.TemplateScene().CreateObject(name).AddComponent<T>();
        collection->panels.push_back(kiln::Ref<BasePanel>(&t));
        return t;
    }
    /// The canvas with its manager, made after the templates are listed.
    UiManager& Make() {
        kiln::SceneObject& o = world.CreateObject("Canvas");
        // Kept inactive until uiElements is set. Were the object active, the manager would wake
        // inside AddComponent and find no collection to register.
        o.SetActive(false);
        o.AddComponent<kiln::Canvas>();
        UiManager& m = o.AddComponent<UiManager>();
        m.uiElements = kiln::Ref<UiElementsCollection>(collection);
        o.SetActive(true);
        return m;
    }
    // Names in sibling order. The first entry lies at the back and the last in front, as pushing
    // an overlay to the front moves it to the end.
    std::vector<std::string> Children(const UiManager& m) const {
        std::vector<std::string> names;
        for (auto& c : m.Owner().Children()) names.push_back(c->Name());
        return names;
    }

    std::vector<std::string> lines;
    kiln::LogCapture log;
    kiln::World world{1};
    // Declared last and so released first, while the world still holds the panels its references
    // point to.
    std::shared_ptr<UiElementsCollection> collection = std::make_shared<UiElementsCollection>();
};

TEST_F(UiManagerTest, ShowingAPanelHidesTheCurrentOneAndPutsTheNewOneFirst) {
    Template<StartPanel>("Start");
    Template<PlayPanel>("Play");
    Template<Joystick>("Joystick");
    UiManager& ui = Make();

    // The overlay is made before any panel, so finding Start ahead of it below proves that a panel
    // is moved to the first place and not just appended.
    ASSERT_NE(ui.ShowOverlay<Joystick>(), nullptr);
    StartPanel* start = ui.ShowPanel<StartPanel>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Children(ui), (std::vector<std::string>{"Start", "Joystick"}));
    PlayPanel* play = ui.ShowPanel<PlayPanel>();
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(start->Owner().ActiveSelf());
    EXPECT_TRUE(play->Owner().ActiveSelf());
    EXPECT_EQ(ui.GetCurrentPanel(), play);
    // The hidden Start remains a child and slides from index 0 to 1; hiding does not destroy a
    // copy.
    EXPECT_EQ(Children(ui), (std::vector<std::string>{"Play", "Start", "Joystick"}));

    lines.clear();
    EXPECT_EQ(ui.ShowPanel<PlayPanel>(), play);  // the same copy, hidden and shown again
    EXPECT_EQ(lines, (std::vector<std::string>{"hide Play", "show Play"}));
    EXPECT_EQ(ui.Owner().Children().size(), 3u);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(kiln::LogLevel::Info, "UiManager on 'Canvas': 3 panel templates registered"), 1);
}

TEST_F(UiManagerTest, AClassWithoutTemplateIsAnErrorAndChangesNothing) {
    Template<StartPanel>("Start");
    UiManager& ui = Make();
    StartPanel* start = ui.ShowPanel<StartPanel>();
    lines.clear();
    // Make() logs an info line about registration. Clearing it leaves exactly the two errors of
    // the calls below.
    log.Clear();
    EXPECT_EQ(ui.ShowPanel<Missing>(), nullptr);
    EXPECT_EQ(ui.ShowOverlay<Missing>(), nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text,
              "Panel of type Kelvo::Base::(anonymous namespace)::Missing does not exist in list");
    EXPECT_EQ(log.Lines()[0].level, kiln::LogLevel::Error);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ui.GetCurrentPanel(), start);
    EXPECT_TRUE(start->Owner().ActiveSelf());

    // Queries of overlays never made report nothing.
    EXPECT_EQ(ui.GetOverlay<StartPanel>(), nullptr);
    // Start is on screen as the current panel here, yet the overlay queries look only among
    // overlays and report it inactive.
    EXPECT_FALSE(ui.IsOverlayActive<StartPanel>());
    ui.HideOverlay<StartPanel>();
    ui.PushOverlayToFront<StartPanel>();
    ui.HideAllOverlays();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(UiManagerTest, PanelAndOverlayRolesGetSeparateCopies) {
    Template<StartPanel>("Start");
    UiManager& ui = Make();
    // One template yields two copies, one for each role, so hiding or moving one leaves the other
    // alone.
    StartPanel* panel = ui.ShowPanel<StartPanel>();
    StartPanel* overlay = ui.ShowOverlay<StartPanel>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(panel, overlay);
    EXPECT_EQ(ui.GetCurrentPanel(), panel);
    EXPECT_EQ(ui.GetOverlay<StartPanel>(), overlay);

    // A panel handed to the overlay calls is not one of the overlays.
    ui.HideOverlay(panel);
    ui.PushOverlayToFront(panel);
    EXPECT_TRUE(panel->Owner().ActiveSelf());
    // The overlay is the last child at index 1. Had the push acted on the panel, the panel would
    // have moved there; index 0 shows the call was ignored.
    EXPECT_EQ(panel->GetTransform().SiblingIndex(), 0u);
}

TEST_F(UiManagerTest, CurrentPanelQueries) {
    Template<PlayPanel>("Play");
    UiManager& ui = Make();
    BasePanel* asBase = nullptr;
    EXPECT_FALSE(ui.TryGetCurrentPanel(asBase));
    EXPECT_EQ(ui.GetCurrentPanelAs<BasePanel>(), nullptr);
    PlayPanel* play = ui.ShowPanel<PlayPanel>();
    // Preset to a non-null pointer so the check after the call proves that a failed query writes
    // null to its argument.
    asBase = play;
    EXPECT_FALSE(ui.TryGetCurrentPanel(asBase));  // exact class only
    EXPECT_EQ(asBase, nullptr);
    PlayPanel* exact = nullptr;
    EXPECT_TRUE(ui.TryGetCurrentPanel(exact));
    EXPECT_EQ(exact, play);
    // Unlike TryGetCurrentPanel, this query accepts base classes: BasePanel and Recorded both find
    // the PlayPanel, while the sibling class StartPanel gives null.
    EXPECT_EQ(ui.GetCurrentPanelAs<BasePanel>(), play);
    EXPECT_EQ(ui.GetCurrentPanelAs<Recorded>(), play);
    EXPECT_EQ(ui.GetCurrentPanelAs<StartPanel>(), nullptr);
}

TEST_F(UiManagerTest, OverlaysShowHideAndComeToTheFrontOneByOne) {
    Template<Joystick>("Joystick");
    Template<Coins>("Coins");
    Template<PlayPanel>("Play");
    UiManager& ui = Make();
    ui.HideAllOverlays();
    EXPECT_TRUE(lines.empty());

    EXPECT_FALSE(ui.IsOverlayActive<Joystick>());
    ui.ShowOverlay<Coins>();
    ui.ShowOverlay<Joystick>();
    ui.ShowPanel<PlayPanel>();
    // Overlays keep the order in which they were made, and the panel goes in front of them in the
    // list although it came last.
    EXPECT_EQ(Children(ui), (std::vector<std::string>{"Play", "Coins", "Joystick"}));
    EXPECT_TRUE(ui.IsOverlayActive<Joystick>());
    ui.HideOverlay<Joystick>();
    EXPECT_FALSE(ui.IsOverlayActive<Joystick>());
    ui.ShowOverlay<Joystick>();  // shown again where it was
    EXPECT_EQ(Children(ui), (std::vector<std::string>{"Play", "Coins", "Joystick"}));

    ui.PushOverlayToFront<Coins>();
    EXPECT_EQ(Children(ui), (std::vector<std::string>{"Play", "Joystick", "Coins"}));

    ui.HideOverlay<Coins>();
    lines.clear();
    ui.HideAllOverlays();  // in the order they were made, shown or not
    // The sibling order is now Play, Joystick, Coins, so this result shows that hiding follows the
    // order of creation and not the order on screen.
    EXPECT_EQ(lines, (std::vector<std::string>{"hide Coins", "hide Joystick"}));
    EXPECT_TRUE(ui.GetCurrentPanel()->Owner().ActiveSelf());
}

TEST_F(UiManagerTest, CopiesSitAtTheManagerWithoutRotation) {
    StartPanel& source = Template<StartPanel>("Start");
    // Position and rotation are both set away from their defaults, so a copy that inherited either
    // from its template would fail the checks below.
    source.GetTransform().SetLocalPosition({3, 4, 5});
    source.GetTransform().SetLocalRotation(kiln::Euler(0, 0, 45));
    UiManager& ui = Make();
    ui.GetTransform().SetPosition({10, 20, 0});
    ui.GetTransform().SetRotation(kiln::Euler(0, 30, 0));
    StartPanel* copy = ui.ShowPanel<StartPanel>();
    // The world position gets a tolerance because it is computed through the rotated parent. The
    // local rotation is compared exactly: it is reset to identity, which drops the template's 45°
    // and lets the copy follow the manager's 30°.
    EXPECT_NEAR(glm::length(copy->GetTransform().Position() - kiln::Vec3(10, 20, 0)), 0, 1e-4f);
    EXPECT_EQ(copy->GetTransform().LocalRotation(), kiln::QuatIdentity);
    EXPECT_EQ(copy->GetTransform().Parent(), &ui.GetTransform());
}

TEST_F(UiManagerTest, ASecondTemplateOfOneClassEndsRegistration) {
    Template<StartPanel>("Start");
    Template<StartPanel>("Start again");
    Template<PlayPanel>("Play");
    UiManager& ui = Make();
    // Registration stops at index 1. Play at index 2 is therefore never registered and cannot be
    // shown, while the first Start, at index 0, stays usable.
    EXPECT_EQ(
        log.Count(kiln::LogLevel::Error, "panels[1] of UiElementsCollection '' is a second template of"), 1);
    EXPECT_EQ(ui.ShowPanel<PlayPanel>(), nullptr);
    EXPECT_EQ(ui.ShowPanel<StartPanel>()->Name(), "Start");
}

TEST_F(UiManagerTest, TakesTheCanvasAndItsSizeOnTheFirstFrame) {
    UiManager& ui = Make();
    ASSERT_NE(ui.Canvas(), nullptr);
    // The canvas is already found when the manager wakes, but its size reads as zero until a frame
    // has run. Code that needs the size must wait for that frame.
    EXPECT_EQ(ui.CanvasSize(), kiln::Vec2(0, 0));
    world.RunFrame(1.0f / 60);
    EXPECT_EQ(ui.CanvasSize(), ui.Canvas()->Size());
    EXPECT_GT(ui.CanvasSize().x, 0);
    // The fixture adds no camera, and the manager reports none.
    EXPECT_EQ(ui.Camera(), nullptr);
}

}  // namespace
}  // namespace Kelvo::Base
