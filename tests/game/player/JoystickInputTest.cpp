/*
 * Sends finger reports to the input handler and records what a listener on the joystick asset
 * hears, so silence and a written zero can be told apart. The handler keeps state between reports:
 * a drag is silent until it first passes the dead zone, after which updates are written even from
 * inside it, and lifting the finger writes zero. Screen x and y become x and z of a vector no
 * longer than 1. A separate test calls the overlay directly and checks where it puts the knob.
 */
#include "game/player/PlayerInputHandler.h"
#include "game/ui/JoystickOverlay.h"

#include "kelvo/base/values/Vector3Value.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using kiln::Vec2;
using kiln::Vec3;

/// One report of a finger to the handler and what the joystick asset should hear from it.
struct Report {
    enum Kind { Down, Update, Up } kind;
    Vec2 dragPixels;  ///< current − touch-down position, pixels
    std::optional<Vec3> expected;  ///< the value written, none when nothing is written
};
// The reports run in order on one handler, so what a report should write depends on those before
// it.
struct Case {
    const char* name;
    float scalingFactor;
    std::vector<Report> reports;
};

class JoystickInput : public ::testing::TestWithParam<Case> {
protected:
    JoystickInput() {
        handler = &world.CreateObject("Input").AddComponent<PlayerInputHandler>();
        // Both limits are in scaled units, not pixels. A drag of 30 units is past the dead zone
        // and gives 30 / 100 = 0.3; the dead zone is not subtracted.
        handler->deadzone = 20;
        handler->max = 100;
        handler->input = kiln::Ref<Kelvo::Base::Vector3Value>(asset.get());
        asset->AddListener(Kelvo::Base::Vector3Value::Callback::Lambda(
            static_cast<const void*>(this), 1, [this](Vec3 v) { heard.push_back(v); }));
    }
    kiln::World world;
    std::shared_ptr<Kelvo::Base::Vector3Value> asset = std::make_shared<Kelvo::Base::Vector3Value>();
    PlayerInputHandler* handler = nullptr;
    std::vector<Vec3> heard;
};

TEST_P(JoystickInput, WritesTheDragOnceEngaged) {
    kiln::Finger finger;
    // Away from the origin, so a handler that used the position instead of the drag would fail.
    finger.startScreenPosition = {300, 400};
    // Multiplies the pixels before the limits apply: at a factor of 2, 9 pixels are 18 units and
    // stay silent, while 15 pixels are 30 units and write 0.3.
    finger.scalingFactor = GetParam().scalingFactor;
    int step = 0;
    for (const Report& r : GetParam().reports) {
        SCOPED_TRACE(step++);
        // Emptied for each report, so a size of 1 below means exactly one write.
        heard.clear();
        finger.screenPosition = finger.startScreenPosition + r.dragPixels;
        switch (r.kind) {
            case Report::Down: handler->OnFingerDown(finger); break;
            case Report::Update: handler->OnFingerUpdate(finger); break;
            case Report::Up: handler->OnFingerUp(finger); break;
        }
        if (!r.expected) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(heard[0].x, r.expected->x, 1e-5f);
        EXPECT_EQ(heard[0].y, 0.0f);
        // Screen y arrives in z. The drag (-300, -400) is 500 long and is cut to 100 along its
        // direction, (-60, -80), which gives -0.6 and -0.8.
        EXPECT_NEAR(heard[0].z, r.expected->z, 1e-5f);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickInput,
    ::testing::Values(
        Case{"DeadZoneThenEngagedThenBackInside", 1,
             {{Report::Down, {0, 0}, {}},
              {Report::Update, {10, 0}, {}},
              {Report::Update, {20, 0}, {}},  // exactly the dead zone: not beyond it
              {Report::Update, {30, 0}, Vec3(0.3f, 0, 0)},
              {Report::Update, {30, 0}, Vec3(0.3f, 0, 0)},  // every update is heard, also unchanged
              {Report::Update, {10, 0}, Vec3(0.1f, 0, 0)},
              {Report::Up, {10, 0}, Vec3(0)}}},
        Case{"LongDragIsCutToMax", 1, {{Report::Down, {0, 0}, {}}, {Report::Update, {0, 250}, Vec3(0, 0, 1)}}},
        Case{"DiagonalCutKeepsItsDirection", 1,
             {{Report::Down, {0, 0}, {}}, {Report::Update, {-300, -400}, Vec3(-0.6f, 0, -0.8f)}}},
        Case{"TapWritesOnlyZeroAtUp", 1, {{Report::Down, {0, 0}, {}}, {Report::Update, {0, 0}, {}}, {Report::Up, {0, 0}, Vec3(0)}}},
        Case{"PixelsAreScaledToUnits", 2, {{Report::Down, {0, 0}, {}}, {Report::Update, {9, 0}, {}}, {Report::Update, {15, 0}, Vec3(0.3f, 0, 0)}}},
        Case{"ANewTouchStartsDisengaged", 1,
             {{Report::Down, {0, 0}, {}},
              {Report::Update, {50, 0}, Vec3(0.5f, 0, 0)},
              {Report::Down, {0, 0}, {}},  // down again without an up in between
              {Report::Update, {10, 0}, {}}}}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(JoystickOverlayTest, KnobSitsAtTheInputTimesTheRimRadius) {
    kiln::World world;
    kiln::SceneObject& o = world.CreateObject("Joystick");
    auto& overlay = o.AddComponent<JoystickOverlay>();
    auto& rim = world.CreateObject("Rim").AddComponent<kiln::Disc>();
    rim.radius = 2;
    auto& knob = world.CreateObject("Knob").AddComponent<kiln::Disc>();
    overlay.rim = kiln::Ref<kiln::Disc>(&rim);
    overlay.finger = kiln::Ref<kiln::Disc>(&knob);
    // With a rim radius of 2, 0.5 becomes 1 and -0.5 becomes -1. These values are exact in float,
    // so the check can compare for equality.
    overlay.InputHandler({0.5f, 0, -0.5f});
    EXPECT_EQ(knob.GetTransform().LocalPosition(), Vec3(1, 0, -1));
}

}  // namespace
