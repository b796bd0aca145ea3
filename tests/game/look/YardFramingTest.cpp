// The follow camera on every shipped level, however the level starts (a level chosen directly,
// as a resumed game or `--level N` does), on phones of 9:16, 19.5:9 and 20:9 and in landscape:
// it follows the player and keeps it in the middle of the picture wherever it stands, never
// shows the sky, and away from the walls shows nothing beyond them at the picture's edges (a
// tall phone, as wide as 9:16, a little past the north wall).

#include "LookFixture.h"
#include "game/look/YardFraming.h"
#include "game/player/Player.h"
#include "kiln/core/Transform.h"
#include "kiln/render/Camera.h"

#include <string>

namespace {

using kiln::Vec2;
using kiln::Vec3;

using looktest::ScreenShape;

constexpr ScreenShape Shapes[] = {
    {"9:16", 540, 960}, {"19.5:9", 390, 844}, {"20:9", 360, 800}, {"landscape", 960, 540}};

class YardFramingRun : public looktest::LookRun {
protected:
    void StartLevel(int number, const ScreenShape& shape) {
        StartLevelInFollowView(number, shape.width, shape.height);
        if (HasFatalFailure()) return;
        framing = world->FindFirst<YardFraming>();
        ASSERT_NE(framing, nullptr);
    }

    /// Where the ray through viewport point (u, v) meets the ground; false when it doesn't.
    bool GroundAt(float u, float v, Vec2& out) const {
        const kiln::Camera* cam = kiln::Camera::Main(*world);
        const kiln::Ray ray =
            cam->ScreenPointToRay(Vec2(u * cam->PixelRect().width, v * cam->PixelRect().height));
        if (ray.direction.y > -1e-4f) return false;
        const Vec3 hit = ray.At(-ray.origin.y / ray.direction.y);
        out = {hit.x, hit.z};
        return true;
    }

    /// Puts the player at `at` on the ground and lets the camera's damping settle.
    void StandAt(Vec2 at) {
        player->GetTransform().SetPosition(Vec3(at.x, 0, at.y));
        Frames(90);
    }

    YardFraming* framing = nullptr;
};

TEST_F(YardFramingRun, EveryLevelFollowsThePlayerAndKeepsThePictureInsideTheYardOnEveryScreen) {
    Start();
    const int levels = static_cast<int>(Generator().levels.size());
    End(false);
    for (int number = 1; number <= levels; ++number) {
        float wide916 = 0;  // the width a 9:16 phone sees across at the player's depth (the first shape)
        for (const ScreenShape& shape : Shapes) {
            SCOPED_TRACE("level " + std::to_string(number) + " on " + shape.name);
            StartLevel(number, shape);
            if (HasFatalFailure()) return;
            const GroundRect yard = framing->Area().yard;
            ASSERT_FALSE(yard.empty);
            const GroundRect inner = yard.Grown(-2.0f);
            // In the middle, at its start and at the four corners inside the walls the player is in the
            // middle of the picture, and the picture shows ground to its corners (no sky).
            const Vec2 start(player->GetTransform().Position().x, player->GetTransform().Position().z);
            const Vec2 spots[] = {inner.Center(),
                                  start,
                                  inner.min,
                                  inner.max,
                                  Vec2(inner.min.x, inner.max.y),
                                  Vec2(inner.max.x, inner.min.y)};
            for (int spot = 0; spot < 6; ++spot) {
                const Vec2 at = spots[spot];
                SCOPED_TRACE("player at " + std::to_string(at.x) + ", " + std::to_string(at.y));
                StandAt(at);
                const Vec3 seen =
                    kiln::Camera::Main(*world)->WorldToViewportPoint(player->GetTransform().Position());
                EXPECT_GT(seen.x, 0.1f);
                EXPECT_LT(seen.x, 0.9f);
                EXPECT_GT(seen.y, 0.1f);
                EXPECT_LT(seen.y, 0.8f);
                for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
                    Vec2 ground;
                    EXPECT_TRUE(GroundAt(corner.x, corner.y, ground))
                        << "the picture's corner " << corner.x << ", " << corner.y << " shows sky";
                }
                if (spot >= 1) continue;  // nearer a wall, keeping the player in sight comes first
                // In the middle of the yard the middle of the picture's top and bottom edges and its
                // sides level with the player show the yard (its walls included); a landscape
                // picture is wider than any yard, so there only its top and bottom count. A tall
                // phone's picture is as wide as the 9:16 one, so it sees deeper: its top may show
                // some ground past the north wall, less than a fifth of the yard's depth.
                const bool tall = shape.width * 16 < shape.height * 9;
                const GroundRect walls = yard.Grown(0.05f);
                const float pastNorth = tall ? 0.2f * yard.Size().y : 0.0f;
                for (Vec2 uv : {Vec2(0.5f, 1), Vec2(0.5f, 0), Vec2(0, seen.y), Vec2(1, seen.y)}) {
                    if (shape.width > shape.height && uv.y == seen.y) continue;
                    Vec2 ground;
                    ASSERT_TRUE(GroundAt(uv.x, uv.y, ground));
                    EXPECT_TRUE(ground.x >= walls.min.x && ground.x <= walls.max.x &&
                                ground.y >= walls.min.y &&
                                ground.y <= walls.max.y + (uv.y == 1 ? pastNorth : 0))
                        << "the picture at " << uv.x << ", " << uv.y << " shows " << ground.x << ", "
                        << ground.y;
                }
                // What stands at the sides stays in view on a tall phone: it sees at least as wide
                // as a 9:16 phone does.
                Vec2 left, right;
                ASSERT_TRUE(GroundAt(0, seen.y, left) && GroundAt(1, seen.y, right));
                if (shape.width == 540) wide916 = right.x - left.x;
                if (tall) {
                    EXPECT_GE(right.x - left.x, 0.98f * wide916) << "seen across at the player's depth";
                }
            }
            End(false);
        }
    }
}

}  // namespace
