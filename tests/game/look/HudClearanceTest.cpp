// The HUD over every shipped level, on a 9:16 and a tall 19.5:9 phone, with the player at its
// start, at each far corner of the yard and beside each corner of the play area: no panel,
// button or text of the HUD lies over a request board or a sign in the world that the player
// sees (in the first picture) or uses from where it stands.
// With BRICKWORKS_KEEP_SHOTS=DIR each case is also rendered and its picture kept in DIR.

#include "LookFixture.h"
#include "game/guide/GuideOverlay.h"
#include "game/look/YardFraming.h"
#include "game/orders/CustomerRequest.h"
#include "game/ui/JoystickOverlay.h"
#include "kiln/core/Format.h"
#include "kiln/core/Transform.h"
#include "kiln/render/Camera.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/TextRenderer.h"
#include "kiln/ui/Graphic.h"
#include "kiln/ui/RectLayout.h"

#include <array>
#include <string>
#include <vector>

namespace {

using kiln::Vec2;
using kiln::Vec3;

/// A rectangle in screen pixels.
struct ScreenBox {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    std::string what;
    Vec2 ground{0, 0};  ///< where a world thing stands (x, z)

    void Add(Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool Empty() const { return !(hi.x > lo.x && hi.y > lo.y); }
    ScreenBox Cut(const ScreenBox& o) const {
        ScreenBox c;
        c.lo = glm::max(lo, o.lo);
        c.hi = glm::min(hi, o.hi);
        return c;
    }
    float Area() const { return Empty() ? 0 : (hi.x - lo.x) * (hi.y - lo.y); }
};

using looktest::ScreenShape;

constexpr ScreenShape Shapes[] = {{"9x16", 540, 960}, {"19.5x9", 390, 844}};

std::string FileName(std::string name) {
    for (char& c : name)
        if (c == ' ' || c == '\'') c = '-';
    return name;
}

class HudClearance : public looktest::LookRun {
protected:
    /// The screen box of a world box (local `center` ± `size` / 2 of `t`); empty when any corner
    /// is behind the camera.
    ScreenBox Project(const kiln::Camera& cam, const kiln::Transform& t, Vec3 center, Vec3 size) const {
        ScreenBox box;
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner = center + size * 0.5f * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const Vec3 s = cam.WorldToScreenPoint(t.TransformPoint(corner));
            if (s.z <= 0) return {};
            box.Add(Vec2(s));
        }
        return box;
    }

    static Vec2 Ground(const kiln::Transform& t) { return {t.Position().x, t.Position().z}; }

    /// What the player reads in the world: request boards (their panels) and signs (every text
    /// drawn in the world), in screen pixels.
    std::vector<ScreenBox> WorldThings(const kiln::Camera& cam) const {
        std::vector<ScreenBox> out;
        for (CustomerRequest* board : world->FindAll<CustomerRequest>()) {
            if (!board->Owner().ActiveInHierarchy()) continue;
            ScreenBox all;
            for (kiln::MeshRenderer* m : board->Owner().GetComponentsInChildren<kiln::MeshRenderer>()) {
                const ScreenBox b = Project(cam, m->GetTransform(), m->center, m->size);
                if (b.Empty()) continue;
                all.Add(b.lo);
                all.Add(b.hi);
            }
            all.what = "the board of '" + board->Owner().Name() + "'";
            all.ground = Ground(board->GetTransform());
            out.push_back(all);
        }
        for (kiln::TextRenderer* text : world->FindAll<kiln::TextRenderer>()) {
            if (!text->Owner().ActiveInHierarchy() || text->text.empty() || text->color.a < 0.1f) continue;
            // A line of this font is about 0.55 of its height wide per letter.
            const float w = 0.55f * text->fontSize * static_cast<float>(text->text.size());
            const float h = text->fontSize;
            const Vec2 anchor = kiln::AnchorFraction(text->anchor);
            const Vec3 center((0.5f - anchor.x) * w, (0.5f - anchor.y) * h, 0);
            ScreenBox b = Project(cam, text->GetTransform(), center, Vec3(w, h, 0));
            const kiln::SceneObject* on = text->Owner().Parent() ? text->Owner().Parent() : &text->Owner();
            b.what = "the sign '" + text->text + "' on '" + on->Name() + "'";
            b.ground = Ground(text->GetTransform());
            if (!b.Empty()) out.push_back(b);
        }
        return out;
    }

    /// Every panel, button and text the HUD draws now, in screen pixels; the guide (which points
    /// at things on purpose) and the joystick (under the finger) are left out.
    std::vector<ScreenBox> HudThings(const kiln::Camera& cam) const {
        std::vector<const kiln::SceneObject*> leftOut;
        for (auto* g : world->FindAll<GuideOverlay>()) leftOut.push_back(&g->Owner());
        for (auto* j : world->FindAll<JoystickOverlay>()) leftOut.push_back(&j->Owner());
        std::vector<ScreenBox> out;
        for (kiln::Graphic* g : world->FindAll<kiln::Graphic>()) {
            if (!g->Owner().ActiveInHierarchy() || g->color.a < 0.05f || !g->GetCanvas()) continue;
            bool skip = false;
            for (const kiln::SceneObject* o : leftOut)
                skip = skip || g->GetTransform().IsChildOf(o->GetTransform());
            auto* layout = g->Owner().GetComponent<kiln::RectLayout>();
            if (skip || !layout) continue;
            ScreenBox b;
            for (const Vec3& c : layout->WorldCorners()) b.Add(Vec2(cam.WorldToScreenPoint(c)));
            b.what = "'" + g->Owner().Name() + "'";
            if (!b.Empty()) out.push_back(b);
        }
        return out;
    }

    /// The HUD things that lie over world things within `reach` of the player, one line each;
    /// empty when none does.
    std::string Covered(float reach) const {
        const kiln::Camera* cam = kiln::Camera::Main(*world);
        if (!cam) return "no camera";
        ScreenBox screen;
        screen.Add({0, 0});
        screen.Add(cam->PixelRect().Size());
        std::string found;
        const auto hud = HudThings(*cam);
        for (const ScreenBox& thing : WorldThings(*cam)) {
            const ScreenBox seen = thing.Cut(screen);
            if (seen.Area() < 1) continue;  // out of the picture
            if (glm::distance(thing.ground, Ground(player->GetTransform())) > reach) continue;
            for (const ScreenBox& h : hud) {
                const ScreenBox c = seen.Cut(h);
                // A corner grazed by a few pixels is not in the way.
                if (c.hi.x - c.lo.x > 6 && c.hi.y - c.lo.y > 6)
                    found += fmt::format("  {} is under {} ({:.0f} x {:.0f} px)\n", thing.what, h.what,
                                         c.hi.x - c.lo.x, c.hi.y - c.lo.y);
            }
        }
        return found;
    }
};

TEST_F(HudClearance, NoHudElementLiesOverABoardOrASignOnAnyLevel) {
    Start();
    const int levels = static_cast<int>(Generator().levels.size());
    End(false);
    const char* keep = std::getenv("BRICKWORKS_KEEP_SHOTS");
    for (int number = 1; number <= levels; ++number) {
        for (const ScreenShape& shape : Shapes) {
            StartLevelInFollowView(number, shape.width, shape.height);
            if (HasFatalFailure()) return;
            const YardArea area = world->FindFirst<YardFraming>()->Area();
            const Vec2 start(player->GetTransform().Position().x, player->GetTransform().Position().z);
            const GroundRect inside = area.yard.Grown(-1.5f);
            // Where the player stands to use what is at the play area's corners, and the
            // yard's far corners.
            const GroundRect play = area.play.Grown(1.5f);
            const std::array<std::pair<const char*, Vec2>, 9> places = {
                {{"start", start},
                 {"yard's south-west", inside.min},
                 {"yard's south-east", {inside.max.x, inside.min.y}},
                 {"yard's north-west", {inside.min.x, inside.max.y}},
                 {"yard's north-east", inside.max},
                 {"play's south-west", play.min},
                 {"play's south-east", {play.max.x, play.min.y}},
                 {"play's north-west", {play.min.x, play.max.y}},
                 {"play's north-east", play.max}}};
            for (const auto& [name, at] : places) {
                // Empty-handed, so that the places visited do not play the level to its end.
                player->GetInventory()->Clear();
                player->GetTransform().SetPosition(Vec3(at.x, 0, at.y));
                Frames(120);  // the camera's damping settles
                ASSERT_EQ(world->FindFirst<Player>(), player) << "level " << number << " went on";
                // Everything in the first picture; away from the start, what stands near enough
                // to be used from there (what lies further off is passing out of the picture).
                const float reach = std::string_view(name) == "start" ? 1e9f : 11.0f;
                EXPECT_EQ(Covered(reach), "")
                    << "level " << number << " at " << shape.name << ", the player at the " << name << " ("
                    << at.x << ", " << at.y << ")";
                if (keep && *keep) {
                    const std::filesystem::path shot = saveDir / "shot.png";
                    kiln::WindowOptions options;
                    options.frames = 2;
                    options.width = shape.width;
                    options.height = shape.height;
                    options.screenshot = shot;
                    options.fixedStep = true;
                    options.contentFolder = contentDir;
                    setenv("SDL_VIDEODRIVER", "offscreen", 0);
                    EXPECT_EQ(kiln::RunWindowed(*world, options), static_cast<int>(kiln::WindowExit::Ok));
                    std::filesystem::copy_file(
                        shot,
                        std::filesystem::path(keep) /
                            fmt::format("level{:02}-{}-{}.png", number, shape.name, FileName(name)),
                        std::filesystem::copy_options::overwrite_existing);
                }
            }
            End(false);
        }
    }
}

}  // namespace
