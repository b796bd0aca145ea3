#include "game/look/YardFraming.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

using kiln::Vec2;
using kiln::Vec3;

/// Where the ray through viewport point (u, v) meets the ground, as an offset from the point
/// the camera follows, for a camera at `offset` above that point. A ray that never comes
/// down far enough is taken 60 units out.
Vec3 GroundOffset(const kiln::CameraFraming::Shot& shot, float tanHalf, float aspect, float u, float v) {
    Vec3 local((2 * u - 1) * tanHalf * aspect, (2 * v - 1) * tanHalf, 1);
    Vec3 dir = glm::normalize(shot.rotation * local);
    float down = std::max(-dir.y, 1e-3f);
    float reach = std::min(shot.offset.y / down, 60.0f);
    return shot.offset + dir * reach;
}

/// `value` kept within lo..hi; when the range is empty, its middle.
float ClampOrCentre(float value, float lo, float hi) {
    if (lo > hi) return (lo + hi) * 0.5f;
    return std::clamp(value, lo, hi);
}

}  // namespace

void YardFraming::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("referenceAspect", referenceAspect);
    v.Field("maxFieldOfView", maxFieldOfView);
    v.Field("playMargin", playMargin);
    v.Field("maxZoomOut", maxZoomOut);
    v.Field("minZoom", minZoom);
    v.Field("depthShare", depthShare);
    v.Field("safeWidth", safeWidth);
    v.Field("safeBottom", safeBottom);
    v.Field("safeTop", safeTop);
    v.Field("hudTop", hudTop);
    v.Field("hudBottom", hudBottom);
}

std::string YardFraming::FieldProblem() const {
    if (!(referenceAspect > 0))
        return fmt::format("field 'referenceAspect' is {}: it must be above 0", referenceAspect);
    if (!(maxFieldOfView > 0 && maxFieldOfView < 180))
        return fmt::format("field 'maxFieldOfView' is {}: it must lie between 0 and 180 degrees",
                           maxFieldOfView);
    if (!(minZoom > 0 && minZoom <= 1 && maxZoomOut >= 1))
        return fmt::format(
            "fields 'minZoom' {} and 'maxZoomOut' {}: they must keep 0 < minZoom <= 1 <= maxZoomOut", minZoom,
            maxZoomOut);
    if (!(depthShare > 0 && depthShare <= 1))
        return fmt::format("field 'depthShare' is {}: it must lie above 0 and at most 1", depthShare);
    if (!(safeWidth > 0 && safeWidth <= 1 && safeBottom >= 0 && safeBottom < safeTop && safeTop <= 1))
        return fmt::format(
            "fields 'safeWidth' {}, 'safeBottom' {}, 'safeTop' {}: they must keep 0 < safeWidth <= 1 and "
            "0 <= safeBottom < safeTop <= 1",
            safeWidth, safeBottom, safeTop);
    if (!(hudTop >= 0 && hudBottom >= 0 && hudTop + hudBottom < 1))
        return fmt::format(
            "fields 'hudTop' {} and 'hudBottom' {}: they must be 0 or more and leave some picture", hudTop,
            hudBottom);
    return {};
}

void YardFraming::Frame(Shot& shot) {
    Level* level = GetWorld().FindFirst<Level>();
    if (!level) return;
    if (framed.Get() != level) {
        framed = kiln::Ref<Level>(level);
        area = YardArea::Of(level->Owner());
        logPending = true;
    }
    if (area.yard.empty || shot.offset.y <= 0) return;

    // Narrow screens keep the width the shot was made for. The depth of ground the shot sees is
    // judged as on the screen it was made for: a taller picture sees more of the yard's depth at
    // the same distance, and coming closer for that would narrow it again, cutting off what
    // stands at the sides (a little ground past the north and south walls shows instead).
    const float aspect = GetWorld().Service<kiln::Screen>().Aspect();
    const float authoredTanHalf = std::tan(glm::radians(shot.fieldOfView * 0.5f));
    const float authoredAspect = std::max(aspect, referenceAspect);
    const float authoredDepth = GroundOffset(shot, authoredTanHalf, authoredAspect, 0.5f, 1).z -
                                GroundOffset(shot, authoredTanHalf, authoredAspect, 0.5f, 0).z;
    if (aspect < referenceAspect) {
        float tanHalf = std::tan(glm::radians(shot.fieldOfView * 0.5f)) * referenceAspect / aspect;
        shot.fieldOfView = std::min(maxFieldOfView, glm::degrees(2 * std::atan(tanHalf)));
    }
    const float tanHalf = std::tan(glm::radians(shot.fieldOfView * 0.5f));

    // Sizes at the authored distance; all of them grow in step with the distance.
    const Vec3 forward = shot.rotation * kiln::Axis::Forward;
    const float depthOfTarget = glm::dot(-shot.offset, forward);
    const float halfWidth = depthOfTarget * tanHalf * aspect;  // across the picture, at the player's depth
    const float bottom = GroundOffset(shot, tanHalf, aspect, 0.5f, 0).z;
    const float top = GroundOffset(shot, tanHalf, aspect, 0.5f, 1).z;
    const float safeLow = GroundOffset(shot, tanHalf, aspect, 0.5f, safeBottom).z;
    const float safeHigh = GroundOffset(shot, tanHalf, aspect, 0.5f, safeTop).z;
    if (!(halfWidth > 0) || !(top > bottom) || !(authoredDepth > 0)) return;

    const Vec2 yardSize = area.yard.Size();
    float zoom = 1;
    if (!area.play.empty) zoom = (area.play.Size().x * 0.5f + playMargin) / halfWidth;
    zoom = std::clamp(zoom, 1.0f, maxZoomOut);
    zoom = std::min({zoom, yardSize.x / (2 * halfWidth), yardSize.y * depthShare / authoredDepth});
    zoom = std::max(zoom, minZoom);

    const Vec3 player = shot.target;
    // A play area that fits across the picture is kept in it whole: the camera looks at its
    // middle (as far as the player stays in sight), not at the player. A wider one is followed
    // with the player, but the picture stops at its edge rather than show the empty yard beyond.
    float wantedX = player.x;
    if (!area.play.empty) {
        const float reach = area.play.Size().x * 0.5f + playMargin - zoom * halfWidth;
        wantedX = reach <= 0
                      ? area.play.Center().x
                      : std::clamp(player.x, area.play.Center().x - reach, area.play.Center().x + reach);
    }
    // Along the view the same holds for the ground between the HUD's bands (the goal strip at
    // the top, the buttons at the bottom), so that what stands at the play area's ends is not
    // under them: a play area that fits is kept whole in that band, a deeper one is followed
    // up to its ends.
    float wantedZ = player.z;
    if (!area.play.empty) {
        const float low = zoom * GroundOffset(shot, tanHalf, aspect, 0.5f, hudBottom).z;
        const float high = zoom * GroundOffset(shot, tanHalf, aspect, 0.5f, 1 - hudTop).z;
        const float south = area.play.min.y - playMargin, north = area.play.max.y + playMargin;
        wantedZ = north - south <= high - low ? std::clamp(player.z, north - high, south - low)
                                              : std::clamp(player.z, south - low, north - high);
    }
    float x = ClampOrCentre(wantedX, area.yard.min.x + zoom * halfWidth, area.yard.max.x - zoom * halfWidth);
    float z = ClampOrCentre(wantedZ, area.yard.min.y - zoom * bottom, area.yard.max.y - zoom * top);
    // The player stays in sight: it may stand at most this far from the point looked at.
    const float side = zoom * halfWidth * safeWidth;
    x = std::clamp(x, player.x - side, player.x + side);
    z = std::clamp(z, player.z - zoom * safeHigh, player.z - zoom * safeLow);

    if (logPending) {
        logPending = false;
        kiln::Log::Info(
            "YardFraming: '{}' framed: yard x {:.1f}..{:.1f}, z {:.1f}..{:.1f}; play area x {:.1f}..{:.1f}, "
            "z {:.1f}..{:.1f}; zoom {:.2f}, field of view {:.0f} at aspect {:.2f}",
            level->Name(), area.yard.min.x, area.yard.max.x, area.yard.min.y, area.yard.max.y,
            area.play.min.x, area.play.max.x, area.play.min.y, area.play.max.y, zoom, shot.fieldOfView,
            aspect);
    }
    shot.target = Vec3(x, player.y, z);
    shot.offset *= zoom;
}
