/*
 * Steers the on-screen guide from a late update. Each frame compares the world's level with the
 * remembered one and starts afresh when they differ, then advances the tutorial step, replans the
 * target if its timer is due, and lays out arrow, ring and hint box. The layout works from the
 * stored target and step, so the pictures keep following the camera between plans. Positions go
 * from world space to screen pixels and from there to canvas units. Without a level in play, a
 * canvas or a camera, all parts are hidden.
 */
#include "game/guide/GuideOverlay.h"

#include "game/authoring/LevelFlow.h"
#include "game/guide/Tutorial.h"
#include "game/player/Player.h"
#include "game/player/PlayerInventory.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"
#include "kiln/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Accepts an unset part, and calls SetActive only on a change, so it can run every frame without
// switching objects again.
void SetShown(kiln::Component* part, bool shown) {
    if (part && part->Owner().ActiveSelf() != shown) part->Owner().SetActive(shown);
}

/// Where the ray from `from` along `dir` leaves the rectangle lo..hi (`from` inside it).
kiln::Vec2 LeaveRect(kiln::Vec2 from, kiln::Vec2 dir, kiln::Vec2 lo, kiln::Vec2 hi) {
    // The smallest step to a side that `dir` heads for is the first side hit: from (0, 0) along
    // (0.6, 0.8) with hi (300, 200), min(500, 250) gives (150, 200). The thresholds keep a nearly
    // axis-parallel direction from dividing by almost zero.
    float t = std::numeric_limits<float>::max();
    if (dir.x > 1e-6f) t = std::min(t, (hi.x - from.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, (lo.x - from.x) / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (hi.y - from.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, (lo.y - from.y) / dir.y);
    return from + dir * std::max(t, 0.0f);
}

}  // namespace

void Tutorial::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("moveText", moveText);
    v.Field("pickUpText", pickUpText);
    v.Field("bringText", bringText);
}

void GuideOverlay::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("arrow", arrow);
    v.Field("ring", ring);
    v.Field("hintBox", hintBox);
    v.Field("hint", hint);
    v.Field("planEvery", planEvery);
    v.Field("arrowHeight", arrowHeight);
    v.Field("edgeInset", edgeInset);
    v.Field("topReserved", topReserved);
    v.Field("bottomReserved", bottomReserved);
}

void GuideOverlay::BeginLevel(Level* built) {
    level = kiln::Ref<Level>(built);
    target = {};
    // Zero makes the plan due on the new level's first played frame.
    nextPlan = 0;
    lastCarried = 0;
    Tutorial* tutorial = built ? built->Owner().GetComponent<Tutorial>() : nullptr;
    step = tutorial ? 0 : -1;
    player = nullptr;
    if (Player* character = LevelPlayer()) start = character->GetTransform().Position();
}

Player* GuideOverlay::LevelPlayer() {
    // Asked of the world's few characters rather than of the level's objects: a level without
    // one (or not yet with one) would otherwise be walked whole on every frame.
    if (!player && level)
        for (Player* character : GetWorld().FindAll<Player>())
            if (character->GetTransform().IsChildOf(level->GetTransform())) {
                player = kiln::Ref<Player>(character);
                break;
            }
    return player.Get();
}

void GuideOverlay::Hide() {
    SetShown(arrow.Get(), false);
    SetShown(ring.Get(), false);
    SetShown(hintBox.Get(), false);
}

void GuideOverlay::FollowTutorial() {
    if (step < 0) return;
    Player* character = LevelPlayer();
    PlayerInventory* carried = character ? character->GetInventory() : nullptr;
    if (!carried) return;
    const int count = carried->Count();
    const kiln::Vec3 at = character->GetTransform().Position();
    // The checks run in order without else, so a character that has walked and already carries a
    // brick passes from step 0 to 2 in one frame. Height is left out of the distance walked.
    if (step == 0 && glm::length(kiln::Vec2(at.x - start.x, at.z - start.z)) > 0.5f) step = 1;
    if (step == 1 && count > 0) step = 2;
    if (step == 2 && count < lastCarried) step = 3;  // a brick was handed over
    // Must come after the comparison above, which needs the count of the previous call to notice a
    // drop.
    lastCarried = count;
}

void GuideOverlay::LateUpdate() {
    Level* current = GetWorld().FindFirst<Level>();
    if (current != level.Get()) BeginLevel(current);
    const LevelFlow* flow = current ? current->Owner().GetComponent<LevelFlow>() : nullptr;
    // A level without a `LevelFlow` counts as being played. Clearing the target keeps `Target()`
    // from reporting a place on a finished level.
    if (!current || (flow && flow->CurrentState() != LevelFlow::State::Playing)) {
        target = {};
        Hide();
        return;
    }
    FollowTutorial();
    const double now = GetWorld().GetClock().Time();
    if (now >= nextPlan) {
        nextPlan = now + planEvery;
        // With no character there is nothing to guide (and no need to look the level over).
        target = LevelPlayer() ? GuideTarget::Next(current->Owner(), rules) : GuideTarget{};
    }
    Place();
}

void GuideOverlay::Place() {
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    const kiln::Canvas* canvas = ui ? ui->Canvas() : nullptr;
    const kiln::Camera* cam = kiln::Camera::Main(GetWorld());
    if (!canvas || !cam) {
        Hide();
        return;
    }
    const float scale = canvas->ScaleFactor();
    const kiln::Rect pixels = canvas->PixelRect();
    // Screen y grows upwards, so the bottom strip raises `lo`; the strips are in canvas units and
    // need the scale to become pixels.
    const kiln::Vec2 lo(pixels.x, pixels.y + bottomReserved * scale);
    const kiln::Vec2 hi(pixels.x + pixels.width, pixels.y + pixels.height - topReserved * scale);
    const double now = GetWorld().GetClock().Time();

    float targetTop = -1;  // the highest picture row of the target (arrow included), or -1
    if (target.kind == GuideTarget::Kind::None) {
        SetShown(arrow.Get(), false);
        SetShown(ring.Get(), false);
    } else {
        const kiln::Vec3 ground = cam->WorldToScreenPoint(target.position);
        // The target's position lies at height 0 and `top` is a world height, so a top of 1.8 puts
        // the arrow's point at 3.0 with the default `arrowHeight`.
        const kiln::Vec3 above =
            cam->WorldToScreenPoint(target.position + kiln::Vec3(0, target.top + arrowHeight, 0));
        const kiln::Vec2 tip(above.x, above.y);
        const bool inFront = ground.z > 0 && above.z > 0;
        atEdge = !inFront || tip.x < lo.x || tip.x > hi.x || tip.y < lo.y || tip.y > hi.y;
        // The arrow's upper end reaches at most its height plus 22 units above the tip while
        // bobbing, so 30 covers it.
        if (inFront && !atEdge) targetTop = tip.y + (arrow ? arrow->Size().y + 30 : 60) * scale;
        // Next to the target the ring says enough; the arrow would stand over the character.
        bool near = false;
        if (Player* character = LevelPlayer()) {
            const kiln::Vec3 p = character->GetTransform().Position();
            near = glm::length(kiln::Vec2(p.x - target.position.x, p.z - target.position.z)) <
                   target.radius + 1.5f;
        }
        if (kiln::RectLayout* a = arrow.Get()) {
            SetShown(a, !near || atEdge);
            kiln::Vec2 place = tip;
            float turn = 0;
            if (atEdge) {
                const kiln::Vec2 middle = (lo + hi) * 0.5f;
                kiln::Vec2 towards = kiln::Vec2(ground.x, ground.y) - middle;
                if (!inFront) towards = -towards;  // behind the camera the picture is mirrored
                // Normalizing a zero vector would give NaN, so a target at the very middle gets a
                // downward direction.
                if (glm::length(towards) < 1e-3f) towards = {0, -1};
                towards = glm::normalize(towards);
                const kiln::Vec2 inset(edgeInset * scale);
                place = LeaveRect(middle, towards, lo + inset, hi - inset);
                // The picture points down (−y); turn it to point along `towards`.
                turn = std::atan2(towards.y, towards.x) + glm::half_pi<float>();
            } else {
                // The picture's tip (its bottom middle) on the point, bobbing.
                place.y += (a->Size().y * 0.5f + 10 + 12 * static_cast<float>(std::sin(now * 6.0))) * scale;
            }
            a->SetAnchoredPosition(canvas->ScreenToLocal(place));
            a->GetTransform().SetLocalRotation(kiln::Euler({0, 0, glm::degrees(turn)}));
        }
        if (kiln::Disc* r = ring.Get()) {
            SetShown(r, !atEdge && ground.z > 0);
            // Projecting a point one radius along world x gives the ring's size in pixels at the
            // current view; dividing by the scale turns it into canvas units, with 20 as the floor
            // before the pulse.
            const kiln::Vec3 side =
                cam->WorldToScreenPoint(target.position + kiln::Vec3(target.radius, 0, 0));
            const float pulse = 1 + 0.08f * static_cast<float>(std::sin(now * 5.0));
            r->radius = std::max(20.0f, glm::length(kiln::Vec2(side - ground)) / scale) * pulse;
            if (auto* layout = r->GetComponent<kiln::RectLayout>())
                layout->SetAnchoredPosition(canvas->ScreenToLocal(kiln::Vec2(ground.x, ground.y)));
        }
    }

    const Tutorial* tutorial = level ? level->Owner().GetComponent<Tutorial>() : nullptr;
    // Stays null without a tutorial and after step 2, which hides the box.
    const std::string* words = nullptr;
    if (tutorial && step == 0) words = &tutorial->moveText;
    if (tutorial && step == 1) words = &tutorial->pickUpText;
    if (tutorial && step == 2) words = &tutorial->bringText;
    SetShown(hintBox.Get(), words != nullptr);
    if (words && hint && hintBox) {
        if (hint->text != *words) hint->text = *words;
        // Under the top strip, unless what the guide points at shows there.
        const float half = pixels.height / scale * 0.5f;
        const float boxHeight = hintBox->Size().y;
        // Local y is counted from the canvas middle: with a height of 1920 units and a box of 100,
        // the default strips give 960 - 170 - 50 = 740, and the low place is -770.
        const float highY = half - topReserved - boxHeight * 0.5f;
        // Compares the target's upper end with the box's lower edge, 690 in that example. A target
        // at the edge or none leaves `targetTop` at -1, so the box stays high.
        const bool covers =
            targetTop >= 0 && canvas->ScreenToLocal({0, targetTop}).y > highY - boxHeight * 0.5f;
        hintBox->SetAnchoredPosition({0, covers ? -half + bottomReserved + boxHeight * 0.5f + 20 : highY});
    }
}
