// The column on the character's back: every brick stays in the stack, the tall part is hidden
// and counted, and handed-over bricks show again.

#include "LookFixture.h"
#include "game/look/CarriedStackView.h"
#include "game/machines/MachineInventory.h"

namespace {

class CarriedStack : public looktest::LookRun {};

TEST_F(CarriedStack, TallColumnsAreCappedButEveryBrickStaysCarried) {
    StartYard();
    auto* view = player->GetInventory()->Owner().GetComponent<CarriedStackView>();
    ASSERT_NE(view, nullptr);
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
        EXPECT_TRUE(b->meshRenderer->Enabled());
        EXPECT_TRUE(b->meshRenderer->shadowShown);
        // Each landed at full size on the drop-off.
        EXPECT_NEAR(b->GetTransform().LossyScale().y, 1, 1e-3f);
    }
}

}  // namespace
