// The level's camera on the real content: each level start cuts to the overview, holds it, then
// blends to the follow camera, which keeps its offset from the player as it walks.

#include "game/authoring/CameraIntro.h"
#include "game/player/Player.h"
#include "kelvo/base/camera/CameraSystem.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/core/Transform.h"
#include "kiln/render/Camera.h"
#include "kiln/render/CameraBrain.h"
#include "tests/support/GameRun.h"

namespace {

using kiln::Vec3;

class LevelCamera : public gametest::GameRun {
protected:
    void StartLevelOne() {
        Start();
        ASSERT_TRUE(RunUntilLevelBuilt());
        Frames(1);  // the intro starts on the level's first frame
        cameras = world->FindFirst<Kelvo::Base::CameraSystem>();
        brain = kiln::CameraBrain::FirstActive(*world);
        intro = world->FindFirst<CameraIntro>();
        ASSERT_TRUE(cameras && brain && intro);
    }
    int FramesOf(float seconds) const { return static_cast<int>(seconds / Step + 0.5f); }
    Vec3 CameraPosition() const { return brain->GetTransform().Position(); }

    Kelvo::Base::CameraSystem* cameras = nullptr;
    kiln::CameraBrain* brain = nullptr;
    CameraIntro* intro = nullptr;
};

TEST_F(LevelCamera, EachStartHoldsTheOverviewThenBlendsToTheFollowCamera) {
    StartLevelOne();
    EXPECT_EQ(cameras->GetCurrentCameraName(), "Overview");
    EXPECT_FALSE(brain->IsBlending()) << "the intro cuts to the overview";
    const Vec3 overview = cameras->GetCamera("Overview")->GetTransform().Position();
    EXPECT_EQ(CameraPosition(), overview);

    Frames(FramesOf(intro->holdSeconds) + 1);
    EXPECT_EQ(cameras->GetCurrentCameraName(), "Follow");
    EXPECT_TRUE(brain->IsBlending());
    Frames(FramesOf(brain->defaultBlend.time) + 1);
    EXPECT_FALSE(brain->IsBlending());

    Player* player = world->FindFirst<Player>();
    ASSERT_NE(player, nullptr);
    const Vec3 offset = cameras->GetCamera("Follow")->followOffset;
    auto* joystick = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
    ASSERT_NE(joystick, nullptr);
    joystick->SetValue(Vec3(1, 0, 0));
    Frames(40);
    joystick->SetValue(Vec3(0));
    Frames(60);  // the follow camera's damping catches up
    const Vec3 feet = player->GetTransform().Position();
    EXPECT_GT(feet.x, 1) << "the player walked";
    // The camera keeps its height and angle over the player, who stays in the middle part of
    // the picture (the framing may look at the yard's play area rather than at the player).
    EXPECT_GT(CameraPosition().y - feet.y, offset.y * 0.99f);
    const kiln::Vec3 seen = kiln::Camera::Main(*world)->WorldToViewportPoint(feet);
    EXPECT_TRUE(seen.x > 0.15f && seen.x < 0.85f && seen.y > 0.15f && seen.y < 0.75f)
        << seen.x << ", " << seen.y;

    Mode()->Restart();
    ASSERT_TRUE(RunUntilLevelBuilt());
    Frames(2);
    EXPECT_EQ(cameras->GetCurrentCameraName(), "Overview") << "a restart shows the overview again";
    EXPECT_EQ(CameraPosition(), overview);
}

}  // namespace
