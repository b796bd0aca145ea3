#pragma once
/// The real game on level 1 (the brick yard) with helpers to load the player's back with bricks
/// and to render frames through the window under SDL's offscreen driver.

#include <unistd.h>

#include "game/bricks/Brick.h"
#include "game/player/Player.h"
#include "game/spine/RunStart.h"
#include "kelvo/base/camera/CameraSystem.h"
#include "kiln/content/Instantiate.h"
#include "kiln/platform/Screen.h"
#include "kiln/render/CameraBrain.h"
#include "kiln/render/ImageFile.h"
#include "kiln/window/WindowLoop.h"
#include "tests/support/GameRun.h"

namespace looktest {

/// A phone's screen, in points.
struct ScreenShape {
    const char* name;
    int width, height;
};

class LookRun : public gametest::GameRun {
protected:
    void StartYard() {
        Start();
        ASSERT_TRUE(RunUntilLevelBuilt());
        player = world->FindFirst<Player>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->GetInventory(), nullptr);
    }

    /// `StartYard`, then steps on until the view is the one a player walks in.
    void StartYardInFollowView() {
        StartYard();
        if (HasFatalFailure()) return;
        WaitForFollowView();
    }

    /// Level `number` on a screen of `width` × `height` points, in the follow view.
    void StartLevelInFollowView(int number, int width, int height) {
        Start(1, [&](kiln::World& w) {
            RunStart::Of(w).Choose(number);
            w.Service<kiln::Screen>().SetSize(width, height);
        });
        ASSERT_TRUE(RunUntilLevelBuilt());
        player = world->FindFirst<Player>();
        ASSERT_NE(player, nullptr);
        WaitForFollowView();
    }

    /// Steps on until the view is the one a player walks in: a level opens on the overview
    /// camera and then blends to the one that follows the player.
    void WaitForFollowView() {
        auto* cameras = world->FindFirst<Kelvo::Base::CameraSystem>();
        ASSERT_NE(cameras, nullptr);
        Frames(2);  // the level's first frame starts its intro on the overview
        for (int i = 0; i < 600 && (cameras->GetCurrentCameraName() != "Follow" || Blending()); ++i)
            Frames(1);
        ASSERT_EQ(cameras->GetCurrentCameraName(), "Follow");
        ASSERT_FALSE(Blending());
    }

    bool Blending() const {
        const kiln::CameraBrain* brain = kiln::CameraBrain::FirstActive(*world);
        return brain && brain->IsBlending();
    }

    /// Puts `count` copies of a brick template on the player's back, as picking them up does.
    void Carry(int count, const char* brick = "bricks/brick-2x3x4.json#brick") {
        Brick* source = store->Template<Brick>(brick);
        ASSERT_NE(source, nullptr);
        for (int i = 0; i < count; ++i) {
            Brick& b =
                kiln::Instantiate(*source, nullptr, player->GetTransform().Position(), kiln::QuatIdentity);
            player->GetInventory()->AddItem(b);
        }
    }

    /// Renders `frames` frames in the offscreen window and reads the last one back.
    kiln::ImagePixels Render(int frames = 2) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        std::filesystem::path shot = saveDir / (name + ".png");
        kiln::WindowOptions options;
        options.frames = frames;
        options.screenshot = shot;
        options.fixedStep = true;
        options.contentFolder = contentDir;
        EXPECT_EQ(kiln::RunWindowed(*world, options), static_cast<int>(kiln::WindowExit::Ok));
        std::string error;
        auto img = kiln::ReadImageFile(shot, error);
        EXPECT_TRUE(img) << error;
        if (const char* keep = std::getenv("BRICKWORKS_KEEP_SHOTS"); keep && *keep)
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return img ? *img : kiln::ImagePixels{};
    }

    Player* player = nullptr;
};

}  // namespace looktest
