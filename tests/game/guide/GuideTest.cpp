// The on-screen guide on the real content: on level 1 it points at a producer's bricks while
// the character carries nothing and at the drop-off once it carries them, and its tutorial
// goes from "drag" to "walk into bricks" to "stand by the pad" as the player does each; a
// level without a tutorial shows the arrow alone.

#include "game/guide/GuideOverlay.h"
#include "game/player/Player.h"
#include "game/player/PlayerInventory.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Transform.h"
#include "tests/support/GameRun.h"

namespace {

using kiln::Vec3;

class GuideRun : public gametest::GameRun {
protected:
    void StartOnLevel(int number) {
        WriteSavedLevel(number);
        Start();
        ASSERT_TRUE(RunUntilLevelBuilt());
        Frames(3);
        guide = world->FindFirst<GuideOverlay>();
        player = world->FindFirst<Player>();
        ASSERT_TRUE(guide && player) << "the in-game panel carries the guide";
    }
    void Carry(int count) {
        Brick* source = store->Template<Brick>("bricks/brick-2x3x4.json#brick");
        ASSERT_NE(source, nullptr);
        for (int i = 0; i < count; ++i)
            player->GetInventory()->AddItem(
                kiln::Instantiate(*source, nullptr, player->GetTransform().Position(), kiln::QuatIdentity));
    }

    GuideOverlay* guide = nullptr;
    Player* player = nullptr;
};

TEST_F(GuideRun, LevelOnePointsAtBricksThenAtThePadAndItsTutorialFollowsThePlayer) {
    StartOnLevel(1);
    EXPECT_EQ(guide->Target().kind, GuideTarget::Kind::PickUp);
    EXPECT_GT(std::abs(guide->Target().position.x), 1.5f) << "a producer's stack, left or right of the start";
    EXPECT_EQ(guide->TutorialStep(), 0) << "drag to move";

    auto* joystick = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
    ASSERT_NE(joystick, nullptr);
    joystick->SetValue(Vec3(0, 0, -1));
    Frames(20);
    joystick->SetValue(Vec3(0));
    Frames(2);
    EXPECT_EQ(guide->TutorialStep(), 1) << "walk into bricks";

    Carry(3);
    Frames(20);
    EXPECT_EQ(guide->TutorialStep(), 2) << "stand by the pad";
    const GuideTarget pad = guide->Target();
    EXPECT_EQ(pad.kind, GuideTarget::Kind::Bring);
    EXPECT_NEAR(pad.position.x, 0, 0.5f);
    EXPECT_NEAR(pad.position.z, -8, 0.5f);

    // Standing by the pad hands the bricks over: the tutorial is done.
    player->GetTransform().SetPosition(Vec3(0, 0, -6.2f));
    Frames(90);
    EXPECT_LT(player->GetInventory()->Count(), 3);
    EXPECT_EQ(guide->TutorialStep(), 3);
    ASSERT_TRUE(guide->hintBox);
    EXPECT_FALSE(guide->hintBox->Owner().ActiveSelf()) << "no hint after the last step";
}

TEST_F(GuideRun, ALevelWithoutATutorialShowsTheArrowAlone) {
    StartOnLevel(2);
    EXPECT_EQ(guide->TutorialStep(), -1);
    EXPECT_EQ(guide->Target().kind, GuideTarget::Kind::PickUp);
    ASSERT_TRUE(guide->arrow && guide->hintBox);
    EXPECT_TRUE(guide->arrow->Owner().ActiveSelf());
    EXPECT_FALSE(guide->hintBox->Owner().ActiveSelf());
}

}  // namespace
