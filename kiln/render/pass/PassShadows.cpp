#include "kiln/core/Transform.h"
#include "kiln/render/BlobShadow.h"
#include "kiln/render/MeshRenderer.h"
#include "kiln/render/pass/PassGathering.h"

#include <algorithm>

namespace kiln::pass {
namespace {

/// Shadows lie this far above their ground, so thin pads on it (stack pads) don't cover them.
constexpr float ShadowLift = 0.06f;

/// A shadow with the height of its caster, which orders the shadows.
struct LiftedShadow {
    float height;
    std::uint64_t id;  ///< ties (a column on the ground) keep the order the casters were made in
    ShadowBlob blob;
};

/// One way to lay a shadow, whether a component or a mesh renderer casts it.
void Lay(const PassInput& in, const Component& caster, const BlobShadowLook& s,
         std::vector<LiftedShadow>& out) {
    if (!in.Sees(caster)) return;
    const Transform& t = caster.GetTransform();
    const Vec3 at = t.Position();
    const float height = std::max(at.y - s.groundHeight, 0.0f);
    const float fade = s.fadeHeight > 0 ? 1 - height / s.fadeHeight : 0;
    if (fade <= 0 || s.opacity <= 0) return;
    ShadowBlob b;
    b.center = {at.x, s.groundHeight + ShadowLift, at.z};
    Vec3 right = t.Right();
    Vec2 axis{right.x, right.z};
    b.axisX = glm::length(axis) > 1e-4f ? glm::normalize(axis) : Vec2(1, 0);
    // Higher up, the patch spreads a little as it fades.
    b.halfSize = glm::max(s.size * 0.5f, Vec2(0)) * (1.0f + 0.3f * (1 - fade));
    b.softness = std::max(s.softness, 0.01f);
    b.opacity = std::min(s.opacity, 1.0f) * fade;
    out.push_back({height, caster.InstanceId(), b});
}

}  // namespace

std::vector<ShadowBlob> GatherShadows(const PassInput& in) {
    std::vector<LiftedShadow> found;
    for (const BlobShadow* s : in.world.FindAll<BlobShadow>()) Lay(in, *s, s->look, found);
    for (const MeshRenderer* m : in.world.FindAll<MeshRenderer>())
        if (m->castsShadow && m->shadowShown) Lay(in, *m, m->shadow, found);
    std::sort(found.begin(), found.end(), [](const LiftedShadow& a, const LiftedShadow& b) {
        return a.height != b.height ? a.height < b.height : a.id < b.id;
    });
    std::vector<ShadowBlob> out;
    out.reserve(found.size());
    for (LiftedShadow& l : found) out.push_back(l.blob);
    return out;
}

}  // namespace kiln::pass
