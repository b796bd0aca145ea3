// Feedback on level 1: bricks pop as they land, picking one up shows a rising "+1", and the
// "drag to move" hint stays until the first move.

#include "LookFixture.h"
#include "game/look/FloatingText.h"
#include "game/machines/MachineInventory.h"
#include "game/ui/GameDonePanel.h"
#include "game/ui/MoveHintOverlay.h"
#include "kelvo/base/ui/UiManager.h"
#include "kelvo/base/values/Vector3Value.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/audio/Audio.h"
#include "kiln/platform/Vibration.h"
#include "kiln/render/TextRenderer.h"

namespace {

// Starts the yard, causes one event at a time and steps frames to see how the game answers: a
// brick's swell, a floating text, a hint going away, a sound, a vibration pulse or dust. StartYard
// comes first in each test, before the world or player is used. Waits are counted in frames, so a
// change to an effect's timing can mean changing the counts here.
class Feedback : public looktest::LookRun {
protected:
    // Gives the first input inventory that FindAll lists, or null when there is none, so callers
    // assert on the result before using it.
    MachineInventory* DropOff() const {
        for (MachineInventory* m : world->FindAll<MachineInventory>())
            if (m->IsInput()) return m;
        return nullptr;
    }
};

TEST_F(Feedback, ABrickThatLandsPopsAndEndsAtItsOwnSize) {
    StartYard();
    Carry(1);
    Frames(60);
    // Taken before the hand-over, so that the same brick can be recognised later among the
    // drop-off's items.
    Brick* brick = player->GetInventory()->Items().front();
    MachineInventory* dropOff = DropOff();
    ASSERT_NE(dropOff, nullptr);
    player->GetInventory()->StartTransferTo(dropOff);
    // Watch the brick from the hand-over until well after it settled.
    float largest = 0;
    bool settled = false;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        const std::vector<Brick*> there = dropOff->Items();
        // Frames before the drop-off lists the brick are skipped, so its size on the back or on
        // the way never counts towards the largest.
        if (std::find(there.begin(), there.end(), brick) == there.end()) continue;
        settled = true;
        largest = std::max(largest, brick->GetTransform().LocalScale().y);
    }
    ASSERT_TRUE(settled);
    EXPECT_GT(largest, 1.15f) << "the brick swells as it lands";
    EXPECT_NEAR(brick->GetTransform().LocalScale().y, 1, 1e-4f);
}

TEST_F(Feedback, PickingUpShowsAPlusOneThatRisesAndGoes) {
    StartYard();
    // With no text at the start, the single one found later must come from the pick-up.
    EXPECT_TRUE(world->FindAll<FloatingText>().empty());
    Carry(1);
    Frames(1);
    std::vector<FloatingText*> texts = world->FindAll<FloatingText>();
    ASSERT_EQ(texts.size(), 1u);
    kiln::TextRenderer* label = texts[0]->Owner().GetComponent<kiln::TextRenderer>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+1");
    const float y0 = texts[0]->GetTransform().Position().y;
    EXPECT_GT(y0, player->GetInventory()->GetTransform().Position().y);
    Frames(20);
    EXPECT_GT(texts[0]->GetTransform().Position().y, y0 + 0.2f);
    // That makes 36 frames since Carry returned. The text must still exist here, as the label is
    // read through a pointer taken at frame 1.
    Frames(15);
    EXPECT_LT(label->color.a, 0.8f) << "fading in its second half";
    Frames(25);
    // By frame 61 the text has gone, so the earlier pointers to it and its label must not be used
    // from here on.
    EXPECT_TRUE(world->FindAll<FloatingText>().empty()) << "gone after its time";
}

TEST_F(Feedback, TheMoveHintStaysUntilTheFirstMove) {
    StartYard();
    Frames(2);
    auto* ui = Kelvo::Base::UiManager::Instance();
    ASSERT_NE(ui, nullptr);
    // Level 1 teaches moving with the guide's tutorial now; a level may still put this up.
    ui->ShowOverlay<MoveHintOverlay>();
    Frames(1);
    EXPECT_TRUE(ui->IsOverlayActive<MoveHintOverlay>());
    auto* joystick = store->Asset<Kelvo::Base::Vector3Value>("player/Joystick.json");
    ASSERT_NE(joystick, nullptr);
    joystick->SetValue(kiln::Vec3(0));  // a tap: no move yet
    Frames(30);
    EXPECT_TRUE(ui->IsOverlayActive<MoveHintOverlay>());
    // A push of about 0.45 in length; a single frame has to be enough to take the hint away.
    joystick->SetValue(kiln::Vec3(0.4f, 0, 0.2f));
    Frames(1);
    EXPECT_FALSE(ui->IsOverlayActive<MoveHintOverlay>());
    // Letting go again must not bring the hint back.
    joystick->SetValue(kiln::Vec3(0));
    Frames(30);
    EXPECT_FALSE(ui->IsOverlayActive<MoveHintOverlay>());
}

}  // namespace

namespace {

TEST_F(Feedback, PickingUpAndHandingOverSound) {
    StartYard();
    auto device = std::make_unique<kiln::NullAudioDevice>();
    // The audio service takes ownership of the device on the next line, so this plain pointer is
    // kept for reading the count.
    kiln::NullAudioDevice* heard = device.get();
    world->Service<kiln::Audio>().SetDevice(std::move(device));
    Frames(10);
    EXPECT_EQ(heard->FramesHeard(), 0) << "a quiet yard before anything happens";
    Carry(1);
    Frames(10);
    // The count is a running total, so the landing is checked against this value and not against
    // zero.
    const std::int64_t pickUp = heard->FramesHeard();
    EXPECT_GT(pickUp, 0);
    for (MachineInventory* m : world->FindAll<MachineInventory>())
        if (m->IsInput()) player->GetInventory()->StartTransferTo(m);
    Frames(90);
    EXPECT_GT(heard->FramesHeard(), pickUp) << "the brick landing on the drop-off sounds too";
}

}  // namespace

namespace {

TEST_F(Feedback, ALevelDoneChimesAndBuzzesOnce) {
    StartYard();
    auto device = std::make_unique<kiln::NullAudioDevice>();
    kiln::NullAudioDevice* heard = device.get();
    world->Service<kiln::Audio>().SetDevice(std::move(device));
    kiln::Vibration& vibration = world->Service<kiln::Vibration>();
    Frames(2);
    EXPECT_EQ(vibration.PulsesAsked(), 0);
    ASSERT_NE(Kelvo::Base::UiManager::Instance()->ShowPanel<GameDonePanel>(), nullptr);
    Frames(30);
    // An exact count: a pulse repeated during the 30 frames would fail as well as a missing one.
    EXPECT_EQ(vibration.PulsesAsked(), 1);
    // Integer division gives 4410, so at least 4411 audio frames must have been heard.
    EXPECT_GT(heard->FramesHeard(), 44100 / 10) << "the level-done tune plays";
}

}  // namespace

namespace {

TEST_F(Feedback, AProducersBrickLandsInAPuffOfDust) {
    StartYard();
    std::vector<kiln::ParticleSystem*> puffs = world->FindAll<kiln::ParticleSystem>();
    ASSERT_EQ(puffs.size(), 2u) << "one dust cloud per producer";
    for (kiln::ParticleSystem* p : puffs) EXPECT_FALSE(p->IsAlive()) << "no dust before a brick lands";
    MachineInventory* out = nullptr;
    for (MachineInventory* m : world->FindAll<MachineInventory>())
        if (m->IsOutput()) out = m;
    ASSERT_NE(out, nullptr);
    const int before = out->StackCount();
    // Stops at the first frame in which the stack grows, while the dust is still fresh; after 600
    // frames without a brick the next assertion ends the test.
    for (int i = 0; i < 600 && out->StackCount() == before; ++i) Frames(1);
    ASSERT_GT(out->StackCount(), before);
    kiln::ParticleSystem* dust = out->Owner().GetComponentInChildren<kiln::ParticleSystem>();
    ASSERT_NE(dust, nullptr);
    EXPECT_GT(dust->ParticleCount(), 0);
    // The last item is taken as the brick that just landed, so this relies on new bricks being
    // added at the end of the list.
    EXPECT_NEAR(
        glm::distance(dust->GetTransform().Position(), out->Items().back()->GetTransform().Position()), 0,
        1e-3f)
        << "the dust rises where the brick landed";
}

}  // namespace
