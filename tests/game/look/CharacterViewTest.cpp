// Frames of level 1 as a player sees them on a 540 × 960 screen: the character stays in sight
// with a full back, and no joystick is drawn while no finger is down.

#include "LookFixture.h"
#include "game/look/Figure.h"
#include "kiln/input/Input.h"
#include "kiln/render/MeshRenderer.h"

namespace {

/// Pixels of a strong magenta, the colour the test dresses the character in (nothing else in
/// the level has it).
int CharacterPixels(const kiln::ImagePixels& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.At(x, y);
            n += p[0] > 60 && p[2] > 60 && p[0] > 2.5f * p[1] && p[2] > 2.5f * p[1];
        }
    return n;
}

struct Facing {
    const char* name;
    float yaw;  ///< degrees; 0 walks away from the camera
};

class CharacterView : public looktest::LookRun, public ::testing::WithParamInterface<Facing> {
protected:
    /// Dresses the figure in magenta, turns the character and counts what the camera sees of it.
    int VisibleCharacter(int bricks) {
        StartYardInFollowView();
        auto* figure = player->Owner().GetComponentInChildren<Figure>();
        EXPECT_NE(figure, nullptr);
        if (!figure) return 0;
        for (kiln::MeshRenderer* r : figure->Owner().GetComponentsInChildren<kiln::MeshRenderer>())
            r->GetMaterial().color = {1, 0, 1, 1};
        player->GetTransform().SetRotation(kiln::Euler({0, GetParam().yaw, 0}));
        Carry(bricks);
        Frames(60);  // the pick-ups' pops and "+1"s are over
        int n = CharacterPixels(Render());
        End();
        return n;
    }
};

TEST_P(CharacterView, EightCarriedBricksLeaveAtLeastHalfTheCharacterInSight) {
    const int alone = VisibleCharacter(0);
    ASSERT_GT(alone, 1500) << "the character is big enough to read on a phone";
    const int loaded = VisibleCharacter(8);
    EXPECT_GT(loaded, alone / 2) << "alone " << alone << " pixels, with eight bricks " << loaded;
}

INSTANTIATE_TEST_SUITE_P(Walking, CharacterView,
                         ::testing::Values(Facing{"Away", 0}, Facing{"Right", 90}, Facing{"Left", -90},
                                           Facing{"AwayRight", 45}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

class JoystickView : public looktest::LookRun {};

TEST_F(JoystickView, NoJoystickIsDrawnWithoutAFinger) {
    // Light grey to white pixels where the joystick shows under a finger at `touch`.
    const kiln::Vec2 touch{110, 340};  // plain ground, left of the drop-off's count
    auto joystickPixels = [&](const kiln::ImagePixels& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (glm::distance(kiln::Vec2(x, y), touch) > 85) continue;
                const std::uint8_t* p = img.At(x, y);
                n += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return n;
    };
    StartYardInFollowView();
    EXPECT_EQ(joystickPixels(Render()), 0);
    // A finger down there brings the rim and the knob up under it.
    world->Service<kiln::Input>().TouchDown(7, touch);
    EXPECT_GT(joystickPixels(Render()), 2000);
}

}  // namespace
