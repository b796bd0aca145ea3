// The column on the character's back: every brick stays in the stack, the tall part is hidden
// and counted, and handed-over bricks show again.

#include "LookFixture.h"
#include "game/look/CarriedStackView.h"
#include "game/machines/MachineInventory.h"
#include "kelvo/base/values/Vector3Value.h"

namespace {

class CarriedStack : public looktest::LookRun {};

TEST_F(CarriedStack, TallColumnsAreCappedButEveryBrickStaysCarried) {
    StartYard();
    auto* view = player->GetInventory()->Owner().GetComponent<CarriedStackView>();
    ASSERT_NE(view, nullptr);
    player->GetInventory()->SetMax(-1);  // carrying as authored: no limit
    Carry(8);
    PlayerInventory& inv = *player->GetInventory();
    EXPECT_EQ(inv.StackCount(), 8);

    // The shown bricks are small on the back and stay under the cap; the rest are hidden and
    // counted on the label.
    const std::vector<Brick*> items = inv.Items();
    float shownTop = 0;
    int shown = 0;
    for (Brick* b : items) {
        EXPECT_NEAR(b->GetTransform().LossyScale().y, inv.GetTransform().LossyScale().y, 1e-5f);
        // Carried bricks cast no shadow of their own, shown or not.
        EXPECT_TRUE(b->meshRenderer->castsShadow);
        EXPECT_FALSE(b->meshRenderer->shadowShown);
        if (!b->meshRenderer->Enabled()) continue;
        ++shown;
        shownTop =
            std::max(shownTop, b->GetTransform().Position().y + 1.2f * b->GetTransform().LossyScale().y);
    }
    const float base = inv.GetTransform().Position().y;
    EXPECT_GE(shown, 2);
    EXPECT_LE(shownTop - base, view->maxShownHeight + 1e-3f);
    EXPECT_EQ(view->HiddenCount(), 8 - shown);
    EXPECT_EQ(view->countLabel->text, "8") << "the label counts every brick carried, not the hidden ones";

    // Standing by the drop-off, the bricks go one by one; the hidden ones show as they leave.
    MachineInventory* dropOff = nullptr;
    for (MachineInventory* m : world->FindAll<MachineInventory>())
        if (m->IsInput() && m->Owner().Parent() && m->Owner().Parent()->Name() == "DropOff") dropOff = m;
    ASSERT_NE(dropOff, nullptr);
    dropOff->SetIntakeCap(nullptr);  // all eight, past the level's quota
    inv.StartTransferTo(dropOff);
    Frames(20);
    for (Brick* b : items) {
        const std::vector<Brick*> now = inv.Items();
        bool carried = std::find(now.begin(), now.end(), b) != now.end();
        if (!carried) {
            EXPECT_TRUE(b->meshRenderer->Enabled());
        }
    }
    EXPECT_LT(inv.StackCount(), 8);
    Frames(120);
    EXPECT_EQ(inv.StackCount(), 0);
    EXPECT_EQ(view->HiddenCount(), 0);
    EXPECT_EQ(view->countLabel->text, "");
    for (Brick* b : items) {
        // Shown again, unless it rests up the pile, above what the pad draws.
        const float up = b->GetTransform().Position().y - dropOff->GetTransform().Position().y;
        EXPECT_TRUE(b->meshRenderer->Enabled() || up > 0.5f) << "a brick " << up << " up the pile";
        EXPECT_TRUE(b->meshRenderer->shadowShown);
        // Each landed at full size on the drop-off.
        EXPECT_NEAR(b->GetTransform().LossyScale().y, 1, 1e-3f);
    }
}

TEST_F(CarriedStack, ALimitedStackSaysHowFullItIs) {
    StartYard();
    Frames(2);  // the level starts: its upgrades (the carry limit) apply
    PlayerInventory& inv = *player->GetInventory();
    auto* view = inv.Owner().GetComponent<CarriedStackView>();
    ASSERT_NE(view, nullptr);
    ASSERT_LT(inv.Max(), 100) << "the shipped content gives the stack a limit";
    Carry(1);
    EXPECT_EQ(view->countLabel->text, "1/" + std::to_string(inv.Max())) << "shown from the first brick";
    Carry(7);
    EXPECT_GT(view->HiddenCount(), 0) << "the column keeps its cap, so the character stays in sight";
    EXPECT_EQ(view->countLabel->text, "8/" + std::to_string(inv.Max()));
}

TEST_F(CarriedStack, TheColumnLeansAgainstTheWalkAndSettlesWhenTheCharacterStops) {
    StartYardInFollowView();
    PlayerInventory& inv = *player->GetInventory();
    auto* view = inv.Owner().GetComponent<CarriedStackView>();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->sway, 0) << "the shipped column sways";
    Carry(5);
    auto* joystick = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
    ASSERT_NE(joystick, nullptr);
    float most = 0;
    for (int i = 0; i < 40; ++i) {
        joystick->SetValue({1, 0, 0});
        Frames(1);
        most = std::max(most, -view->Lean().x);
    }
    EXPECT_GT(most, 3.0f) << "walking towards +x, the top trails towards -x";
    const kiln::Vec3 up = inv.GetTransform().Rotation() * kiln::Vec3(0, 1, 0);
    EXPECT_LT(up.x, -0.05f) << "the stack object itself is tipped";
    joystick->SetValue({0, 0, 0});
    Frames(180);
    EXPECT_LT(glm::length(view->Lean()), 0.5f) << "standing, it settles upright";
}

}  // namespace
