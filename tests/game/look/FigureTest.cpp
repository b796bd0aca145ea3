// The character figure: its run cycle follows "RunSpeed", it stands in an idle pose, and the
// same builder dresses figures in other colours.

#include <gtest/gtest.h>

#include <cmath>

#include "game/look/Figure.h"
#include "game/look/FigurePose.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/render/MeshRenderer.h"

namespace {

TEST(FigurePose, StrideScalesTheSwingAndLimbsMoveInOpposition) {
    struct Case {
        float cycle, stride;
        float leftLeg;  ///< degrees
    };
    const Case cases[] = {{0.25f, 1, 40}, {0.75f, 1, -40}, {0.25f, 0.5f, 20},
                          {0.25f, 0, 0},  {0.25f, 3, 40},  {0.5f, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycle " << c.cycle << " stride " << c.stride);
        look::FigurePose p = look::PoseAt(c.cycle, c.stride, 0);
        EXPECT_NEAR(p.leftLeg, c.leftLeg, 1e-3f);
        EXPECT_NEAR(p.rightLeg, -p.leftLeg, 1e-4f);
        // Each arm swings against the leg on its side.
        EXPECT_EQ(std::signbit(p.leftArm), !std::signbit(p.leftLeg) || p.leftLeg == 0);
        EXPECT_NEAR(p.rightArm, -p.leftArm, 1e-4f);
    }
    // Standing: arms hang apart and the chest breathes; running: neither.
    look::FigurePose still = look::PoseAt(0, 0, 0.7f), run = look::PoseAt(0, 1, 0.7f);
    EXPECT_GT(still.armSpread, 0);
    EXPECT_GT(still.breath, 0);
    EXPECT_EQ(run.armSpread, 0);
    EXPECT_EQ(run.breath, 0);
    EXPECT_GT(run.lean, still.lean);
}

class FigureRun : public ::testing::Test {
protected:
    FigureRun() {
        // Fields are set before the figure is created, as loading content does.
        kiln::SceneObject& o = world.CreateObject("Customer");
        o.SetActive(false);
        animator = &o.AddComponent<kiln::Animator>();
        figure = &o.AddComponent<Figure>();
        figure->animator = kiln::Ref<kiln::Animator>(animator);
        figure->shirtColor = {0, 1, 0, 1};
        o.SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
    }
    /// Largest leg swing seen over `frames` frames, degrees.
    float WidestSwing(int frames) {
        float widest = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            widest = std::max(widest, std::abs(figure->Pose().leftLeg));
            EXPECT_NEAR(figure->LeftLeg()->LocalEulerAngles().x,
                        std::fmod(360 - figure->Pose().leftLeg, 360.0f), 0.5f);
        }
        return widest;
    }
    kiln::World world;
    kiln::Animator* animator = nullptr;
    Figure* figure = nullptr;
};

TEST_F(FigureRun, RunSpeedDrivesTheCycleAndZeroStandsStill) {
    animator->SetFloat(Figure::RunSpeedAF, 0);
    EXPECT_NEAR(WidestSwing(60), 0, 1e-3f);
    animator->SetFloat(Figure::RunSpeedAF, 2.5f);
    const float walk = WidestSwing(60);
    animator->SetFloat(Figure::RunSpeedAF, 5);
    const float run = WidestSwing(60);
    EXPECT_NEAR(walk, 20, 1.5f);
    EXPECT_NEAR(run, 40, 1.5f);
    // Stopping goes back to the idle pose at once.
    animator->SetFloat(Figure::RunSpeedAF, 0);
    Frames(1);
    EXPECT_EQ(figure->Pose().leftLeg, 0);
    EXPECT_GT(figure->Pose().armSpread, 0);
}

TEST_F(FigureRun, PartsWearTheFiguresColoursAndTheFaceLooksForward) {
    int shirts = 0;
    kiln::Vec3 eyes{0, 0, 0}, head{0, 0, 0};
    for (kiln::MeshRenderer* r : figure->Owner().GetComponentsInChildren<kiln::MeshRenderer>()) {
        const std::string& name = r->Owner().Name();
        if (name == "Chest" || name == "Sleeve") {
            ++shirts;
            EXPECT_EQ(r->DrawnMaterial()->color, (kiln::Color{0, 1, 0, 1}));
        }
        if (name == "LeftEye") eyes = r->GetTransform().TransformPoint(r->center);
        if (name == "Face") head = r->GetTransform().TransformPoint(r->center);
    }
    EXPECT_EQ(shirts, 3);
    // The eyes sit on the +z side of the head: where the object faces.
    EXPECT_GT(eyes.z - head.z, 0.15f);
}

}  // namespace
