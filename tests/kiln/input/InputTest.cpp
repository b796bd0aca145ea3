#include "kiln/core/SceneObject.h"
#include "kiln/input/FingerEvents.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiln {
namespace {

constexpr float Step = 1.0f / 60;

/// Records every report of a `FingerEvents` component as "Down 0 (x,y)" and so on.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        world.Service<Screen>().SetSize(540, 960);
        events = &world.CreateObject("Touch").AddComponent<FingerEvents>();
        // The returned lambda keeps its own copy of the `what` pointer, which stays valid after
        // the constructor ends because string literals live as long as the program.
        auto record = [this](const char* what) {
            return [this, what](Finger& f) {
                // The casts cut the position to whole pixels, so the expected lines need no
                // decimals.
                log.push_back(std::string(what) + " " + std::to_string(f.index) + " (" +
                              std::to_string(int(f.screenPosition.x)) + "," +
                              std::to_string(int(f.screenPosition.y)) + ")");
                // A copy, so a test can look at the finger after the frame has ended.
                last = f;
            };
        };
        events->onFingerDown.AddListener(
            Delegate<void(Finger&)>::Lambda(static_cast<const void*>(this), 1, record("Down")));
        events->onFingerUpdate.AddListener(
            Delegate<void(Finger&)>::Lambda(static_cast<const void*>(this), 2, record("Update")));
        events->onFingerUp.AddListener(
            Delegate<void(Finger&)>::Lambda(static_cast<const void*>(this), 3, record("Up")));
    }
    std::vector<std::string> Frame() {
        log.clear();
        world.RunFrame(Step);
        return log;
    }
    using Lines = std::vector<std::string>;

    // Must stay above `input`, whose initialiser uses it: members are initialised in the order
    // they are declared.
    World world;
    Input& input = world.Service<Input>();
    FingerEvents* events = nullptr;
    Lines log;
    Finger last;
};

TEST_F(InputTest, MouseDragIsOneFinger) {
    EXPECT_EQ(Frame(), Lines{});
    input.SetMousePosition({100, 200});
    EXPECT_EQ(Frame(), Lines{});  // moving without the button is no finger
    input.SetMouseButton(0, true);
    // The mouse finger has index -1, and a finger gets its first Update in the same frame as its
    // Down.
    EXPECT_EQ(Frame(), (Lines{"Down -1 (100,200)", "Update -1 (100,200)"}));
    EXPECT_TRUE(input.PrimaryHeld());
    input.SetMousePosition({130, 160});
    EXPECT_EQ(Frame(), (Lines{"Update -1 (130,160)"}));
    // The start stays where the button went down, while the last position is that of the frame
    // before; they agree here because this is the finger's second frame.
    EXPECT_EQ(last.startScreenPosition, Vec2(100, 200));
    EXPECT_EQ(last.lastScreenPosition, Vec2(100, 200));
    // 540 pixels across the short side are 1080 units.
    EXPECT_FLOAT_EQ(last.scalingFactor, 2.0f);
    // The finger moved by (30, -40) pixels, which the factor 2 turns into (60, -80) units.
    EXPECT_EQ(last.ScaledDelta(), Vec2(60, -80));
    // Age counts from the frame of the Down, so one frame later it is one step.
    EXPECT_NEAR(last.age, Step, 1e-6f);
    input.SetMouseButton(0, false);
    EXPECT_EQ(Frame(), (Lines{"Up -1 (130,160)"}));
    EXPECT_FALSE(input.PrimaryHeld());
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(InputTest, QuickClicksBetweenFramesAreNotLost) {
    input.SetMousePosition({10, 10});
    input.SetMouseButton(0, true);
    input.SetMouseButton(0, false);
    // Press and release both came before this frame. The Down is reported first and the Up waits
    // for the next frame, so a listener sees a whole touch.
    EXPECT_EQ(Frame(), (Lines{"Down -1 (10,10)", "Update -1 (10,10)"}));
    EXPECT_EQ(Frame(), (Lines{"Up -1 (10,10)"}));
    // Held, then released and pressed again between two frames: the old touch ends, a new one starts.
    input.SetMouseButton(0, true);
    Frame();
    input.SetMouseButton(0, false);
    input.SetMousePosition({50, 50});
    input.SetMouseButton(0, true);
    // The Up carries the new mouse position, since the mouse had moved before the frame ran. The
    // second press is held back one frame to keep the two touches apart.
    EXPECT_EQ(Frame(), (Lines{"Up -1 (50,50)"}));
    EXPECT_EQ(Frame(), (Lines{"Down -1 (50,50)", "Update -1 (50,50)"}));
    EXPECT_EQ(last.startScreenPosition, Vec2(50, 50));
    // A touch that came and went between two frames.
    input.SetMouseButton(0, false);
    Frame();
    input.TouchDown(4, {7, 8});
    input.TouchUp(4, {9, 9});
    // The touch is reported where it was lifted, (9,9), not where it began, (7,8). Its id 4
    // becomes finger index 0, the lowest free one.
    EXPECT_EQ(Frame(), (Lines{"Down 0 (9,9)", "Update 0 (9,9)"}));
    EXPECT_EQ(Frame(), (Lines{"Up 0 (9,9)"}));
}

TEST_F(InputTest, TouchesAreFingersInTheOrderTheyWentDown) {
    input.TouchDown(100, {1, 1});
    input.TouchDown(200, {2, 2});
    EXPECT_EQ(Frame(), (Lines{"Down 0 (1,1)", "Update 0 (1,1)", "Down 1 (2,2)", "Update 1 (2,2)"}));
    EXPECT_EQ(input.PointerPosition(), Vec2(1, 1));
    input.TouchUp(100, {3, 3});
    input.TouchMove(200, {4, 4});
    EXPECT_EQ(Frame(), (Lines{"Up 0 (3,3)", "Update 1 (4,4)"}));
    // The freed index is reused.
    input.TouchDown(300, {5, 5});
    // Reports follow the order in which fingers went down, not their index: finger 1 is older than
    // the new finger 0 and comes first.
    EXPECT_EQ(Frame(), (Lines{"Update 1 (4,4)", "Down 0 (5,5)", "Update 0 (5,5)"}));
    EXPECT_EQ(input.PointerPosition(), Vec2(4, 4));  // the earliest finger still down
    EXPECT_TRUE(input.PrimaryHeld());
    // Moves and lifts of unknown touches change nothing.
    input.TouchMove(999, {0, 0});
    input.TouchUp(999, {0, 0});
    EXPECT_EQ(Frame(), (Lines{"Update 1 (4,4)", "Update 0 (5,5)"}));
}

TEST_F(InputTest, ManyTouchesInOneFrameTakeTheLowestFreeIndicesInLinearTime) {
    // 4,000 downs in one frame: the search for a free index is linear, so this is quick (it
    // looked at every finger for every index tried, about 3 s).
    constexpr int n = 4000;
    for (int i = 0; i < n; ++i) input.TouchDown(i, {1, 1});
    world.RunFrame(Step);
    ASSERT_EQ(input.Fingers().size(), std::size_t(n));
    for (int i = 0; i < n; ++i) ASSERT_EQ(input.Fingers()[std::size_t(i)].index, i);
    input.TouchUp(17, {1, 1});
    input.TouchUp(3, {1, 1});
    world.RunFrame(Step);
    input.TouchDown(n, {1, 1});
    input.TouchDown(n + 1, {1, 1});
    world.RunFrame(Step);
    EXPECT_EQ(input.Fingers()[n - 2].index, 3);
    EXPECT_EQ(input.Fingers()[n - 1].index, 17);
}

TEST_F(InputTest, ReportsReachOnlyActiveWantingComponentsAndCodeListeners) {
    int code = 0;
    // This listener sits on `Input` itself, so neither disabling the component nor its
    // `ignoreMouse` affects the count.
    input.onFingerDown.AddListener(
        Delegate<void(Finger&)>::Lambda(static_cast<const void*>(this), 9, [&](Finger&) { ++code; }));
    events->SetEnabled(false);
    input.TouchDown(1, {5, 5});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(code, 1);
    events->SetEnabled(true);
    events->ignoreMouse = true;
    input.SetMouseButton(0, true);
    // Finger 0 went down while the component was off, so it now gives an Update with no Down
    // before it. The mouse press is left out here but still raises `code` to 2.
    EXPECT_EQ(Frame(), (Lines{"Update 0 (5,5)"}));
    EXPECT_EQ(code, 2);
}

TEST_F(InputTest, OneFingerReportsTheFirstUntilItLiftsAndNeverALaterOne) {
    events->oneFinger = true;
    input.TouchDown(100, {1, 1});
    EXPECT_EQ(Frame(), (Lines{"Down 0 (1,1)", "Update 0 (1,1)"}));
    // A second finger goes down, moves and stays after the first lifts: none of it is reported.
    input.TouchDown(200, {2, 2});
    input.TouchMove(100, {3, 3});
    EXPECT_EQ(Frame(), (Lines{"Update 0 (3,3)"}));
    input.TouchUp(100, {3, 3});
    input.TouchMove(200, {4, 4});
    EXPECT_EQ(Frame(), (Lines{"Up 0 (3,3)"}));
    input.TouchMove(200, {5, 5});
    EXPECT_EQ(Frame(), Lines{});
    // A new touch once the first is gone is taken, though it gets the freed index 0.
    input.TouchDown(300, {6, 6});
    EXPECT_EQ(Frame(), (Lines{"Down 0 (6,6)", "Update 0 (6,6)"}));
    // Switched off while held, it lets the finger go; the lift it missed frees it for the next.
    events->SetEnabled(false);
    input.TouchUp(300, {6, 6});
    Frame();
    events->SetEnabled(true);
    input.TouchDown(400, {7, 7});
    EXPECT_EQ(Frame(), (Lines{"Down 0 (7,7)", "Update 0 (7,7)"}));
}

TEST_F(InputTest, ScalingFactorFollowsTheShortSide) {
    world.Service<Screen>().SetSize(1920, 1080);
    // The factor is 1080 divided by the shorter side: 1080 / 1080 = 1 here, and 1080 / 360 = 3
    // below.
    EXPECT_FLOAT_EQ(input.ScalingFactor(), 1.0f);
    world.Service<Screen>().SetSize(360, 640);
    EXPECT_FLOAT_EQ(input.ScalingFactor(), 3.0f);
}

struct SteeringCase {
    std::vector<Key> keys;
    Vec2 want;
};

TEST_F(InputTest, SteeringKeysMakeAUnitVector) {
    const float d = std::sqrt(0.5f);
    // Letters and arrows count alike: opposite keys cancel, two keys for one direction do not add
    // up to 2, and a diagonal is (0.707, 0.707), of length 1.
    const SteeringCase cases[] = {
        {{}, {0, 0}},
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::D, Key::W}, {d, d}},
        {{Key::Left, Key::S}, {-d, -d}},
        {{Key::A, Key::Right}, {0, 0}},
        {{Key::A, Key::Left}, {-1, 0}},
        {{Key::W, Key::S, Key::D}, {1, 0}},
    };
    for (const SteeringCase& c : cases) {
        for (Key k : c.keys) input.SetKey(k, true);
        world.RunFrame(Step);
        Vec2 v = input.SteeringVector();
        EXPECT_NEAR(v.x, c.want.x, 1e-6f);
        EXPECT_NEAR(v.y, c.want.y, 1e-6f);
        // Releasing the keys and running a frame lets the next case start with nothing held.
        for (Key k : c.keys) input.SetKey(k, false);
        world.RunFrame(Step);
        EXPECT_EQ(input.SteeringVector(), Vec2(0, 0));
    }
}

TEST_F(InputTest, KeyPressedBeforeAFrameWentDownInThatFrame) {
    input.SetKey(Key::F3, true);
    // Key edges belong to frames, so the press does not show until one has run; it then shows for
    // that single frame, while `KeyHeld` lasts.
    EXPECT_FALSE(input.KeyWentDown(Key::F3));
    world.RunFrame(Step);
    EXPECT_TRUE(input.KeyWentDown(Key::F3));
    EXPECT_TRUE(input.KeyHeld(Key::F3));
    world.RunFrame(Step);
    EXPECT_FALSE(input.KeyWentDown(Key::F3));
    EXPECT_TRUE(input.KeyHeld(Key::F3));
}

}  // namespace
}  // namespace kiln
