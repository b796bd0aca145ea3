// The level glue on the real content: a level that starts puts the joystick and the hand cursor
// up, the knob follows the joystick value, and the joystick floats under the steering finger.

#include <algorithm>
#include <string>
#include <vector>

#include "game/player/Player.h"
#include "game/ui/HandOverlay.h"
#include "game/ui/IngamePanel.h"
#include "game/ui/JoystickOverlay.h"
#include "kelvo/base/camera/CameraSystem.h"
#include "kelvo/base/ui/UiManager.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/input/Input.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/CameraBrain.h"
#include "kiln/ui/UiSystem.h"
#include "tests/support/GameRun.h"

namespace {

using kiln::Vec2;
using kiln::Vec3;

class OverlayRun : public gametest::GameRun {
protected:
    /// Boots the game on the level template called `name` and lets it run its first frames.
    void StartLevel(const std::string& name) {
        StartOnLevelNamed(name);
        if (HasFatalFailure()) return;
        Frames(2);  // the glue shows the overlays on its first frame
        ui = Kelvo::Base::UiManager::Instance();
        ASSERT_NE(ui, nullptr);
        joystickValue = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
        ASSERT_NE(joystickValue, nullptr);
    }

    /// Where a canvas element's origin shows on the screen, in pixels.
    Vec2 OnScreen(const kiln::Transform& t) const {
        const kiln::Canvas& canvas = *ui->Canvas();
        kiln::Vec4 local = canvas.GetTransform().WorldToLocal() * kiln::Vec4(t.Position(), 1);
        return canvas.LocalToScreen({local.x, local.y});
    }

    Kelvo::Base::UiManager* ui = nullptr;
    Kelvo::Base::Vector3Value* joystickValue = nullptr;
};

class LevelOverlays : public OverlayRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelOverlays, TheLevelPutsTheJoystickAndTheHandUpInFrontOfTheIngamePanel) {
    StartLevel(GetParam());
    EXPECT_TRUE(ui->IsOverlayActive<JoystickOverlay>());
    EXPECT_TRUE(ui->IsOverlayActive<HandOverlay>());
    JoystickOverlay* joystick = ui->GetOverlay<JoystickOverlay>();
    HandOverlay* hand = ui->GetOverlay<HandOverlay>();
    ASSERT_TRUE(joystick && hand);
    EXPECT_NE(ui->GetCurrentPanelAs<IngamePanel>(), nullptr) << "the overlays leave the current panel alone";

    // Both are the canvas's children, made after the in-game panel and so drawn in front of it,
    // the hand in front of the joystick.
    const kiln::SceneObject& canvas = ui->Owner();
    ASSERT_EQ(joystick->Owner().Parent(), &canvas);
    ASSERT_EQ(hand->Owner().Parent(), &canvas);
    const auto& panel = ui->GetCurrentPanel()->GetTransform();
    EXPECT_GT(joystick->GetTransform().SiblingIndex(), panel.SiblingIndex());
    EXPECT_GT(hand->GetTransform().SiblingIndex(), joystick->GetTransform().SiblingIndex());

    // With no finger down, neither the rim nor the knob is drawn.
    std::vector<kiln::Graphic*> drawn = world->Service<kiln::UiSystem>().GraphicsInDrawOrder();
    auto isDrawn = [&](const kiln::Graphic* g) {
        return std::find(drawn.begin(), drawn.end(), g) != drawn.end();
    };
    EXPECT_FALSE(isDrawn(joystick->rim.Get()));
    EXPECT_FALSE(isDrawn(joystick->finger.Get()));

    // Showing happens once: the overlays are made once and a hidden one stays hidden.
    ui->HideOverlay<HandOverlay>();
    Frames(5);
    EXPECT_FALSE(ui->IsOverlayActive<HandOverlay>());
    EXPECT_EQ(ui->GetOverlay<HandOverlay>(), hand);
    EXPECT_TRUE(log.Lines().end() ==
                std::find_if(log.Lines().begin(), log.Lines().end(),
                             [](const kiln::LogLine& l) { return l.level != kiln::LogLevel::Info; }))
        << "no warning or error while the level starts";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelOverlays, ::testing::Values("Level 1", "Player Yard"),
                         [](const auto& test) {
                             std::string name = test.param;
                             std::erase(name, ' ');
                             return name;
                         });

class LevelOneOverlays : public OverlayRun {
protected:
    void SetUp() override {
        OverlayRun::SetUp();
        StartLevel("Level 1");
        joystick = ui->GetOverlay<JoystickOverlay>();
        ASSERT_NE(joystick, nullptr);
        rim = joystick->rim.Get();
        knob = joystick->finger.Get();
        ASSERT_TRUE(rim && knob);
        ASSERT_GT(rim->Radius(), 0);
    }

    JoystickOverlay* joystick = nullptr;
    kiln::Disc* rim = nullptr;
    kiln::Disc* knob = nullptr;
};

TEST_F(LevelOneOverlays, TheKnobFollowsTheJoystickValueAndItsXAndZShowAsScreenRightAndUp) {
    const float r = rim->Radius();
    const float pixelsPerUnit = ui->Canvas()->ScaleFactor();
    const Vec3 cases[] = {{0.5f, 0, -0.5f}, {1, 0, 0}, {0, 0, 1}, {-0.6f, 0, 0.8f}, {0, 0, 0}};
    for (const Vec3& input : cases) {
        SCOPED_TRACE(testing::Message() << "input (" << input.x << ", " << input.y << ", " << input.z << ")");
        joystickValue->SetValue(input);
        const Vec3 local = knob->GetTransform().LocalPosition();
        EXPECT_NEAR(local.x, input.x * r, 1e-4f);
        EXPECT_NEAR(local.y, 0, 1e-4f);
        EXPECT_NEAR(local.z, input.z * r, 1e-4f);
        const Vec2 offset = OnScreen(knob->GetTransform()) - OnScreen(rim->GetTransform());
        EXPECT_NEAR(offset.x, input.x * r * pixelsPerUnit, 1e-2f);
        EXPECT_NEAR(offset.y, input.z * r * pixelsPerUnit, 1e-2f);
    }
    // A touch drag writes the value the same way: the knob follows the finger.
    kiln::Input& in = world->Service<kiln::Input>();
    in.TouchDown(3, {270, 500});
    Frames(1);
    in.TouchMove(3, {270, 500 + 80 / in.ScalingFactor()});
    Frames(1);
    EXPECT_NEAR(knob->GetTransform().LocalPosition().z, 0.8f * r, 1e-3f);
    in.TouchUp(3, {270, 500 + 80 / in.ScalingFactor()});
    Frames(1);
    EXPECT_NEAR(glm::length(knob->GetTransform().LocalPosition()), 0, 1e-5f);
}

TEST_F(LevelOneOverlays, TheJoystickAppearsWhereTheFingerTouchesDownAndGoesWhenItLifts) {
    kiln::Input& in = world->Service<kiln::Input>();
    auto drawn = [&](const kiln::Graphic* g) {
        std::vector<kiln::Graphic*> all = world->Service<kiln::UiSystem>().GraphicsInDrawOrder();
        return std::find(all.begin(), all.end(), g) != all.end();
    };
    struct Touch {
        Vec2 down, to;
    };
    for (Touch t : {Touch{{120, 300}, {180, 340}}, Touch{{420, 760}, {400, 700}}}) {
        SCOPED_TRACE(testing::Message() << "down at " << t.down.x << ", " << t.down.y);
        in.TouchDown(2, t.down);
        Frames(1);
        EXPECT_TRUE(drawn(rim) && drawn(knob));
        // The rim sits under the finger's first touch and stays there while the finger drags.
        Vec2 centre = OnScreen(rim->GetTransform());
        EXPECT_NEAR(centre.x, t.down.x, 0.5f);
        EXPECT_NEAR(centre.y, t.down.y, 0.5f);
        in.TouchMove(2, t.to);
        Frames(2);
        centre = OnScreen(rim->GetTransform());
        EXPECT_NEAR(centre.x, t.down.x, 0.5f);
        EXPECT_NEAR(centre.y, t.down.y, 0.5f);
        const Vec2 knobAt = OnScreen(knob->GetTransform());
        EXPECT_GT(glm::dot(knobAt - centre, t.to - t.down), 0) << "the knob leans the way of the drag";
        in.TouchUp(2, t.to);
        Frames(1);
        EXPECT_FALSE(drawn(rim) || drawn(knob));
    }

    // A press that starts on a button (the marks switch, bottom right; the sound switch beside
    // it is hidden here, with no sound device) is not a joystick.
    const kiln::Screen& screen = world->Service<kiln::Screen>();
    const float px = ui->Canvas()->ScaleFactor();
    const Vec2 onButton{static_cast<float>(screen.Width()) - 336 * px, 60 * px};
    in.TouchDown(4, onButton);
    Frames(1);
    EXPECT_FALSE(drawn(rim));
    in.TouchUp(4, onButton);
    Frames(1);
}

TEST_F(LevelOneOverlays, TheHandSitsUnderTheFingerAndIsPressedExactlyWhileItIsDown) {
    HandOverlay* hand = ui->GetOverlay<HandOverlay>();
    ASSERT_NE(hand, nullptr);
    kiln::Animator* animator = hand->hand.Get();
    ASSERT_NE(animator, nullptr);
    kiln::Input& in = world->Service<kiln::Input>();
    const Vec2 at{400, 700};
    EXPECT_FALSE(animator->GetBool(HandOverlay::PressedAF));
    // No pointer yet: the hand is hidden rather than drawn in the bottom-left corner.
    EXPECT_FALSE(animator->Owner().ActiveInHierarchy());
    in.TouchDown(5, at);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_TRUE(animator->GetBool(HandOverlay::PressedAF)) << "held frame " << i;
        const Vec2 shown = OnScreen(animator->GetTransform());
        EXPECT_NEAR(shown.x, at.x, 0.5f);
        EXPECT_NEAR(shown.y, at.y, 0.5f);
    }
    in.TouchUp(5, at);
    Frames(2);
    EXPECT_FALSE(animator->GetBool(HandOverlay::PressedAF));
    // Lifted, it stays where the finger left the screen.
    EXPECT_TRUE(animator->Owner().ActiveInHierarchy());
    const Vec2 shown = OnScreen(animator->GetTransform());
    EXPECT_NEAR(shown.x, at.x, 0.5f);
    EXPECT_NEAR(shown.y, at.y, 0.5f);
    // The mouse leaving the window takes the hand away.
    in.ForgetPointer();
    Frames(1);
    EXPECT_FALSE(animator->Owner().ActiveInHierarchy());
}

}  // namespace
