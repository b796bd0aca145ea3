// The colour gate from its content template with the real player walking through it: a
// crossing paints the settled carried bricks, entering and leaving on one side paints nothing,
// bricks still flying in are left alone, the centre counts as in front, and the paint mist
// plays in the gate's colour while the player is inside.

#include <memory>

#include "HoldUntil.h"
#include "MachineRun.h"
#include "game/colorgate/MachineColor.h"

namespace machines_test {
namespace {

using kiln::Vec3;

class ColorGate : public MachineRun {
protected:
    void SetUp() override {
        MachineRun::SetUp();
        StartOn();
        // The gate faces +z: the player, at the origin, starts behind it.
        gate = &Place<MachineColor>("machines/ColorGate.json", {0, 0, 4});
        ASSERT_TRUE(gate->color);
        paint = gate->color.Get();
        Frames(1);
        for (int i = 0; i < 3; ++i) Carry(MakeBrick("bricks/brick-2x3x2.json#brick", PlayerAt(), &red));
    }

    void Carry(Brick& b) { carried->AddItem(b); }

    /// Walks straight along z until the player passes `z` (either way), then lets go and lets
    /// the carried stack settle.
    void WalkToZ(float z) {
        const bool up = z > PlayerAt().z;
        WalkToward(
            {PlayerAt().x, 0, z}, [&] { return up ? PlayerAt().z >= z : PlayerAt().z <= z; }, 600);
        Frames(20);
    }

    int Paintings() const { return static_cast<int>(trace.Named("repainted").size()); }
    bool AllPainted() const {
        for (Brick* b : carried->Items())
            if (b->Material() != paint || !(b->Color() == paint->color)) return false;
        return true;
    }

    MachineColor* gate = nullptr;
    kiln::Material* paint = nullptr;
    const kiln::Color red{0.9f, 0.1f, 0.1f, 1};
};

TEST_F(ColorGate, WalkingThroughPaintsTheCarriedStackOnceAndWalkingBackPaintsItAgain) {
    ASSERT_FALSE(AllPainted());
    WalkToZ(7);
    EXPECT_EQ(Paintings(), 1);
    EXPECT_TRUE(AllPainted());
    auto repainted = trace.Named("repainted");
    EXPECT_EQ(repainted[0]["bricks"].size(), 3u);
    EXPECT_EQ(repainted[0]["color"], TraceEvent::ColorText(paint->color));
    for (Brick* b : carried->Items()) b->SetColor(red);
    WalkToZ(1);
    EXPECT_EQ(Paintings(), 2);
    EXPECT_TRUE(AllPainted());
}

TEST_F(ColorGate, EnteringAndLeavingOnTheSameSidePaintsNothing) {
    // Into the trigger from behind, short of the gate's plane, and back out.
    WalkToZ(3.5f);
    ASSERT_GT(PlayerAt().z, 4 - 0.9f - 0.4f) << "the player is inside the trigger";
    ASSERT_LT(PlayerAt().z, 4.0f);
    ASSERT_LT(gate->LastPlayerSide(), 0.0f) << "seen inside, behind the gate";
    WalkToZ(1);
    EXPECT_EQ(Paintings(), 0);
    for (Brick* b : carried->Items()) EXPECT_EQ(b->Color(), red);
}

TEST_F(ColorGate, BricksStillFlyingInAreNotPainted) {
    auto release = std::make_shared<bool>(false);
    Brick& flying = MakeBrick("bricks/brick-2x3x2.json#brick", PlayerAt() + Vec3(0, 3, 0), &red);
    carried->AddItem(flying, HoldUntil(release));
    WalkToZ(7);
    EXPECT_EQ(Paintings(), 1);
    EXPECT_TRUE(AllPainted());
    EXPECT_EQ(flying.Color(), red);
    *release = true;
    Frames(2);
    EXPECT_EQ(flying.Color(), red) << "settling later does not paint it";
}

TEST_F(ColorGate, TheGatesCentreCountsAsInFront) {
    EXPECT_EQ(gate->SideOf(gate->GetTransform().Position()), 0.0f);
    // Put the player on the centre: it enters there, on the front side; stepping forward is
    // no crossing, stepping back is.
    player->GetTransform().SetPosition(gate->GetTransform().Position());
    Frames(3);
    EXPECT_EQ(gate->LastPlayerSide(), 0.0f);
    WalkToZ(4.4f);
    EXPECT_EQ(Paintings(), 0);
    WalkToZ(3.6f);
    EXPECT_EQ(Paintings(), 1);
}

TEST_F(ColorGate, TheMistPlaysInTheGatesColourWhileThePlayerIsInside) {
    kiln::ParticleSystem* mist = gate->colorFxs.front().Get();
    ASSERT_NE(mist, nullptr);
    kiln::ParticleSystem* sparkle = mist->Owner().Children().front()->GetComponent<kiln::ParticleSystem>();
    ASSERT_NE(sparkle, nullptr);
    // The colour shows from the first frame on, with the mist's own alpha.
    EXPECT_EQ(mist->startColor.r, paint->color.r);
    EXPECT_EQ(mist->startColor.b, paint->color.b);
    EXPECT_NEAR(mist->startColor.a, 0xb0 / 255.0f, 1e-6f);
    EXPECT_EQ(gate->colorMark->color, paint->color);
    EXPECT_FALSE(mist->IsEmitting());
    WalkToZ(3.3f);
    EXPECT_TRUE(mist->IsEmitting());
    EXPECT_TRUE(sparkle->IsEmitting()) << "children play too";
    EXPECT_GT(mist->ParticleCount(), 0);
    WalkToZ(7);
    EXPECT_FALSE(mist->IsEmitting());
    EXPECT_FALSE(sparkle->IsEmitting());
    EXPECT_TRUE(mist->IsAlive()) << "live particles finish their time after a stop";
    Frames(90);
    EXPECT_FALSE(mist->IsAlive()) << "the last particles lived out their time";
}

TEST_F(ColorGate, AGateSwitchedOffWithThePlayerInsideStillStopsItsMistWhenThePlayerLeaves) {
    kiln::ParticleSystem* mist = gate->colorFxs.front().Get();
    WalkToZ(3.3f);
    ASSERT_TRUE(mist->IsEmitting());
    gate->Owner().SetActive(false);
    Frames(2);
    gate->Owner().SetActive(true);
    Frames(2);
    EXPECT_TRUE(mist->IsEmitting()) << "the player, still inside, enters again";
    WalkToZ(7);
    EXPECT_FALSE(mist->IsEmitting());
}

}  // namespace
}  // namespace machines_test
