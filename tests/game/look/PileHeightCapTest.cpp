// A producer's full output on the real content is drawn no higher than its cap, says how many
// bricks it holds, and gives every brick back to the view of whoever takes it.

#include "game/look/CarriedStackView.h"
#include "game/look/PileHeightCap.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/Producer.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/SceneObject.h"
#include "tests/support/YardRun.h"

namespace {

class PileHeightCapRun : public gametest::YardRun {
protected:
    /// House Yard with its corner producer's output filled up.
    void StartWithAFullOutput() {
        StartYard("House Yard");
        for (Producer* p : CurrentLevel()->Owner().GetComponentsInChildren<Producer>())
            if (p->Owner().Name() == "Corner Producer") output = p->outputInventory.Get();
        ASSERT_NE(output, nullptr);
        cap = output->Owner().GetComponent<PileHeightCap>();
        ASSERT_NE(cap, nullptr);
        ASSERT_NE(cap->countLabel.Get(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return output->StackCount() == output->Max(); }, 1200));
        Frames(1);
    }

    /// Every brick of the output shows exactly when its top is within the cap; returns how
    /// many are hidden.
    int ExpectPileCapped() {
        const float base = output->GetTransform().Position().y;
        int hidden = 0;
        for (Brick* b : output->Items()) {
            const kiln::Bounds box = b->GetInventoryBounds();
            const float top = b->GetTransform().Position().y + box.center.y + box.extents.y - base;
            EXPECT_EQ(b->meshRenderer->Enabled(), top <= cap->maxShownHeight + 1e-3f)
                << "a brick whose top is at " << top;
            hidden += !b->meshRenderer->Enabled();
        }
        return hidden;
    }

    MachineInventory* output = nullptr;
    PileHeightCap* cap = nullptr;
};

TEST_F(PileHeightCapRun, AFullOutputIsDrawnUpToItsCapAndCountedAndTakenWhole) {
    ASSERT_NO_FATAL_FAILURE(StartWithAFullOutput());
    const int hidden = ExpectPileCapped();
    EXPECT_GT(hidden, 0) << "a full output piles higher than the cap";
    EXPECT_LT(hidden, output->Max());
    EXPECT_EQ(cap->HiddenCount(), hidden);
    EXPECT_EQ(cap->countLabel->text, std::to_string(output->Max()));

    // Walking into the pile takes the hidden bricks too; the carried column then shows or
    // hides each as its own view says, and the output's label goes.
    const int before = carried->StackCount();
    ASSERT_TRUE(WalkToward(
        output->GetTransform().Position(), [&] { return output->StackCount() == 0; }, 600));
    Frames(1);
    EXPECT_EQ(carried->StackCount(), before + output->Max());
    int carriedHidden = 0;
    for (Brick* b : carried->Items()) carriedHidden += !b->meshRenderer->Enabled();
    const CarriedStackView* view = carried->Owner().GetComponent<CarriedStackView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(carriedHidden, view->HiddenCount()) << "no brick stays hidden by the output it left";
    EXPECT_EQ(cap->HiddenCount(), 0);
    EXPECT_EQ(cap->countLabel->text, "");
}

TEST_F(PileHeightCapRun, ABrickTakenFromTheBottomBringsTheOneAboveTheCapIntoView) {
    ASSERT_NO_FATAL_FAILURE(StartWithAFullOutput());
    const int hiddenWhenFull = cap->HiddenCount();
    ASSERT_GT(hiddenWhenFull, 0);

    // The bricks above drop into the gap; the lowest hidden one now stands within the cap.
    Brick* bottom = output->Items().front();
    output->RemoveItem(bottom);
    kiln::Destroy(&bottom->Owner());
    Frames(1);
    EXPECT_EQ(ExpectPileCapped(), hiddenWhenFull - 1);
    EXPECT_EQ(cap->HiddenCount(), hiddenWhenFull - 1);
    EXPECT_EQ(cap->countLabel->text, std::to_string(output->Max() - 1));
}

TEST_F(PileHeightCapRun, ABrickTallerThanTheCapStillShowsOnThePad) {
    StartYard("Tower Yard");
    for (MachineInventory* m : CurrentLevel()->Owner().GetComponentsInChildren<MachineInventory>())
        if (m->IsOutput() && m->Owner().Parent()->Name() == "Special Machine") output = m;
    ASSERT_NE(output, nullptr);
    cap = output->Owner().GetComponent<PileHeightCap>();
    ASSERT_NE(cap, nullptr);
    Brick* fab = store->Template<Brick>("bricks/special-2x6x2.json#brick");
    ASSERT_NE(fab, nullptr);
    Brick& special = kiln::Instantiate(*fab, &CurrentLevel()->GetTransform());
    ASSERT_GT(2 * special.GetInventoryBounds().extents.y, cap->maxShownHeight)
        << "the brick is taller than the cap";
    output->AddItem(special);
    Frames(1);
    EXPECT_TRUE(special.meshRenderer->Enabled()) << "the one brick on the pad is drawn";
    EXPECT_EQ(cap->HiddenCount(), 0);
    EXPECT_EQ(cap->countLabel->text, "");
}

}  // namespace
