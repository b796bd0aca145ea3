/*
 * Tests button clicks through the whole input path: a test sets mouse or touch state on the Input
 * service, and RunFrame lets the UI react to it. The fixture lays out one button on a canvas and
 * counts its onClick calls in clicks. Input must be set before the frame that is to see it.
 */
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/input/FingerEvents.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Screen.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

constexpr float Step = 1.0f / 60;

/// A 540 × 960 screen with a screen-space canvas (scale 0.5) and a 200 × 100 button at its
/// centre, so the button covers pixels 220..320 across and 455..505 up.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        world.Service<Screen>().SetSize(540, 960);
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        button = &MakeImage("Button").Owner().AddComponent<Button>();
        button->onClick.AddListener(
            Delegate<void()>::Lambda(static_cast<const void*>(this), 1, [this] { ++clicks; }));
    }
    // All images get the same size and place, so one made after the button covers it completely.
    Image& MakeImage(std::string name) {
        SceneObject& o = world.CreateObject(std::move(name));
        o.GetTransform().SetParent(&canvas->GetTransform(), false);
        o.AddComponent<RectLayout>().sizeDelta = {200, 100};
        return o.AddComponent<Image>();
    }
    // Press and release each get a frame of their own; with both set before a single RunFrame, no
    // frame would see the button held down.
    void Tap(Vec2 down, Vec2 up) {
        Input& input = world.Service<Input>();
        input.SetMousePosition(down);
        input.SetMouseButton(0, true);
        world.RunFrame(Step);
        input.SetMousePosition(up);
        input.SetMouseButton(0, false);
        world.RunFrame(Step);
    }
    World world;
    SceneObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, PressAndReleaseOnTheButtonClicks) {
    Input& input = world.Service<Input>();
    input.SetMousePosition({230, 460});
    input.SetMouseButton(0, true);
    world.RunFrame(Step);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0);  // not on the press
    input.SetMouseButton(0, false);
    world.RunFrame(Step);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, OnlyPressAndReleaseBothOnTheButtonClick) {
    // x = 330 is 10 pixels past the right edge at 320; (100, 100) is outside on both axes.
    Tap({230, 460}, {330, 460});  // slid off before release
    Tap({100, 100}, {230, 460});  // pressed elsewhere
    EXPECT_EQ(clicks, 0);
    button->interactable = false;
    Tap({230, 460}, {230, 460});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    // Each coordinate is one pixel inside its edge, 320 and 505 for the press, 220 and 455 for the
    // release. Moving within the button doesn't spoil the click.
    Tap({319, 504}, {221, 456});  // just inside both corners
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, LaterSiblingOnTopTakesThePress) {
    Image& cover = MakeImage("Cover");
    Tap({230, 460}, {230, 460});
    EXPECT_EQ(clicks, 0);
    cover.raycastTarget = false;  // a picture that lets pointers through
    Tap({230, 460}, {230, 460});
    EXPECT_EQ(clicks, 1);
    // As first sibling the cover lies behind the button, so it can take pointers again without
    // stopping the click.
    cover.Owner().GetTransform().SetAsFirstSibling();
    cover.raycastTarget = true;
    Tap({230, 460}, {230, 460});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TouchTapsClickAndFingersOnTheUiCanBeSkipped) {
    FingerEvents& joystick = world.CreateObject("Joystick").AddComponent<FingerEvents>();
    int reports = 0;
    auto count =
        Delegate<void(Finger&)>::Lambda(static_cast<const void*>(this), 2, [&](Finger&) { ++reports; });
    joystick.onFingerDown.AddListener(count);
    Input& input = world.Service<Input>();
    input.TouchDown(7, {230, 460});
    world.RunFrame(Step);
    // The id must be the one given to TouchDown, so that both belong to the same finger.
    input.TouchUp(7, {230, 460});
    world.RunFrame(Step);
    EXPECT_EQ(clicks, 1);
    // The finger started on the button, and FingerEvents leaves such fingers out unless told
    // otherwise.
    EXPECT_EQ(reports, 0);
    // With the filter off, one tap reaches both listeners; this one comes from the mouse, which is
    // reported as a finger too.
    joystick.ignoreStartedOverGui = false;
    Tap({230, 460}, {230, 460});
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace kiln
