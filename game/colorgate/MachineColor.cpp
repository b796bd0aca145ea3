/*
 * Repaints the player's stack when the player crosses the gate's plane inside its trigger.
 * Entering records the collider's id and, for the first one, the player's side; each stay compares
 * the present side with the last and repaints on a change of sign. Exits remove ids, and the
 * effects stop once the list is empty.
 */
#include "game/colorgate/MachineColor.h"

#include "kiln/audio/Audio.h"

#include <algorithm>
#include "kiln/content/JsonValues.h"

#include "game/player/Player.h"
#include "game/trace/TraceEvent.h"
#include "kelvo/base/extensions/ColorExtensions.h"
#include "kelvo/base/physics/ColliderExtension.h"
#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/physics/Collider.h"

namespace {

Player* PlayerOf(const kiln::Collider& c) {
    Player* player = nullptr;
    Kelvo::Base::ColliderExtension::TryGetComponentOnBody(c, player);
    return player;
}

}  // namespace

void MachineColor::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("color", color);
    v.Field("colorMark", colorMark);
    v.Field("colorFxs", colorFxs);
}

void MachineColor::Start() {
    SetColor(color.Get());
}

void MachineColor::OnDisable() {
    // An id left here would keep the next entry from counting as the first, so the effects would
    // not start and the side would stay stale.
    playerCollidersInside.clear();
    for (const auto& fx : colorFxs)
        if (kiln::ParticleSystem* s = fx.Get()) s->Stop(true);
}

void MachineColor::SetColor(kiln::Material* newColor) {
    if (!newColor) return;
    if (kiln::SpriteRenderer* mark = colorMark.Get()) mark->color = newColor->color;
    for (const auto& fx : colorFxs)
        if (kiln::ParticleSystem* s = fx.Get())
            s->startColor = Kelvo::Base::ColorExtensions::MixWithAlpha(newColor->color, s->startColor);
}

std::optional<BrickKind> MachineColor::ProductOf(const BrickKind& in) const {
    const kiln::Material* paint = color.Get();
    if (!paint) return std::nullopt;
    return BrickKind{in.size, paint->color, in.special};
}

MachineBatch MachineColor::Batch() const {
    MachineBatch painted;
    painted.made = color ? 1 : 0;
    return painted;
}

float MachineColor::SideOf(kiln::Vec3 p) const {
    const kiln::Transform& t = GetTransform();
    const kiln::Vec3 d = p - t.Position();
    const float length = glm::length(d);
    // At the gate's own position there is no direction to normalise; the zero vector avoids a
    // division by zero and gives side 0, which counts as in front.
    const kiln::Vec3 direction = length < 0.00001f ? kiln::Vec3(0) : d / length;
    return glm::dot(t.Forward(), direction);
}

void MachineColor::OnTriggerEnter(kiln::Collider& other) {
    Player* player = PlayerOf(other);
    if (!player) return;
    // Read before the id is added, since the list is never empty afterwards.
    const bool first = playerCollidersInside.empty();
    playerCollidersInside.push_back(other.InstanceId());
    if (!first) return;
    for (const auto& fx : colorFxs)
        if (kiln::ParticleSystem* s = fx.Get()) s->Play(true);
    lastPlayerSide = SideOf(player->GetTransform().Position());
}

void MachineColor::OnTriggerStay(kiln::Collider& other) {
    Player* player = PlayerOf(other);
    if (!player) return;
    const float side = SideOf(player->GetTransform().Position());
    // From 0.3 to -0.2 the signs are 1 and -1, so the stack is repainted. Another of the player's
    // colliders reporting at the same position then compares -0.2 with -0.2, so one crossing
    // paints once.
    if (Sign(side) != Sign(lastPlayerSide)) Repaint(*player);
    lastPlayerSide = side;
}

void MachineColor::OnTriggerExit(kiln::Collider& other) {
    // A carried brick handed over inside the gate leaves the player's body before it leaves
    // the trigger: its exit is known by the collider, not by the body.
    auto it = std::find(playerCollidersInside.begin(), playerCollidersInside.end(), other.InstanceId());
    // Ends here for colliders that never counted as the player's and for those `OnDisable` has
    // forgotten.
    if (it == playerCollidersInside.end()) return;
    playerCollidersInside.erase(it);
    if (!playerCollidersInside.empty()) return;
    for (const auto& fx : colorFxs)
        if (kiln::ParticleSystem* s = fx.Get()) s->Stop(true);
}

void MachineColor::Repaint(Player& player) {
    PlayerInventory* inventory = player.GetInventory();
    kiln::Material* paint = color.Get();
    if (!inventory || !paint) return;
    std::vector<Brick*> bricks = inventory->Items();
    for (Brick* b : bricks) b->SetColor(paint);
    // Crossing with an empty stack makes no sound and leaves no trace event.
    if (bricks.empty()) return;
    GetWorld().Service<kiln::Audio>().Play(kiln::SoundEffect::Paint);
    // The list of ids is built only when the event tests true.
    if (TraceEvent e{GetWorld(), "repainted"}) {
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (const Brick* b : bricks) ids.push_back(b->InstanceId());
        e.SetPath("gate", Owner()).Set("color", paint->color).Set("bricks", ids);
    }
}
