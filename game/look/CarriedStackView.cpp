#include "game/look/CarriedStackView.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_set>

#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"

namespace {

constexpr float LabelSideways = 0.45f;  ///< units from the character's middle to the count's edge

/// A carried brick is drawn or not; it casts no shadow of its own while carried (the
/// character's shadow covers its back).
void SetCarried(Brick& brick, bool carried, bool shown) {
    if (kiln::MeshRenderer* r = brick.meshRenderer.Get()) {
        r->SetEnabled(shown);
        r->shadowShown = !carried;
    }
}

}  // namespace

void CarriedStackView::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("maxShownHeight", maxShownHeight);
    v.Field("countLabel", countLabel);
    v.Field("sway", sway);
    v.Field("swaySpring", swaySpring);
    v.Field("swayDamping", swayDamping);
}

void CarriedStackView::Awake() {
    stack = kiln::Ref<Inventory<Brick>>(Owner().GetComponent<Inventory<Brick>>());
    if (Inventory<Brick>* s = stack.Get()) {
        s->stackChanged.AddListener(kiln::Delegate<void()>::Bind(this, &CarriedStackView::Refresh));
    } else {
        kiln::Log::Error(
            "CarriedStackView on '{}': no brick stack on the same object; nothing is shown differently",
            Name());
    }
    if (kiln::TextRenderer* label = countLabel.Get()) label->text.clear();
}

void CarriedStackView::Refresh() {
    Inventory<Brick>* s = stack.Get();
    if (!s) return;
    const std::vector<Brick*> items = s->Items();
    std::vector<kiln::Ref<Brick>> nowHidden;
    const float scale = GetTransform().LossyScale().y;
    const bool limited = s->Max() < INT_MAX;
    float top = 0;
    shownTop = 0;
    for (Brick* b : items) {
        b->GetTransform().SetLocalScale(kiln::Vec3(1));
        top += 2 * b->GetInventoryBounds().extents.y * scale;
        // The lowest brick always shows, however tall it is.
        const bool shown = top <= maxShownHeight + 1e-4f || b == items.front();
        SetCarried(*b, true, shown);
        if (shown)
            shownTop = top;
        else
            nowHidden.emplace_back(b);
    }
    // Bricks that have left the stack (handed over) show again with their shadows.
    const std::unordered_set<const Brick*> still(items.begin(), items.end());
    for (const kiln::Ref<Brick>& was : carried)
        if (Brick* b = was.Get(); b && !still.contains(b)) SetCarried(*b, false, true);
    carried.clear();
    for (Brick* b : items) carried.emplace_back(b);
    hidden = std::move(nowHidden);
    if (kiln::TextRenderer* label = countLabel.Get()) {
        if (limited)
            label->text = items.empty() ? std::string() : fmt::format("{}/{}", items.size(), s->Max());
        else
            label->text = hidden.empty() ? std::string() : std::to_string(items.size());
    }
}

// The column tilts about its base against the walk: a damped spring pulled towards a tilt that
// follows the character's speed. The whole stack object turns, so bricks landing on it or
// leaving it keep to the column as it stands.
void CarriedStackView::Sway() {
    kiln::Transform& t = GetTransform();
    const kiln::Vec3 at = t.Position();
    const float dt = GetWorld().GetClock().DeltaTime();
    if (!placed || !(dt > 0)) {
        if (!placed) uprightRotation = t.LocalRotation();
        lastAt = at;
        placed = true;
        return;
    }
    const kiln::Vec2 velocity = kiln::Vec2(at.x - lastAt.x, at.z - lastAt.z) / dt;
    lastAt = at;
    const kiln::Vec2 wanted = -velocity * sway;  // degrees, towards where the top swings
    leanSpeed += ((wanted - lean) * swaySpring - leanSpeed * swayDamping) * dt;
    lean += leanSpeed * dt;
    constexpr float MostDegrees = 14;
    if (glm::length(lean) > MostDegrees) lean = glm::normalize(lean) * MostDegrees;
    const float degrees = glm::length(lean);
    kiln::Quat tilt = kiln::QuatIdentity;
    if (degrees > 1e-3f) {
        // Tipping the top towards (lean.x, lean.y) turns about the level axis across it.
        const kiln::Vec3 axis = glm::normalize(kiln::Vec3(lean.y, 0, -lean.x));
        tilt = glm::angleAxis(glm::radians(degrees), axis);
    }
    const kiln::Transform* parent = t.Parent();
    const kiln::Quat parentRotation = parent ? parent->Rotation() : kiln::QuatIdentity;
    t.SetLocalRotation(glm::inverse(parentRotation) * tilt * parentRotation * uprightRotation);
}

void CarriedStackView::LateUpdate() {
    if (sway > 0) Sway();
    kiln::TextRenderer* label = countLabel.Get();
    if (!label || label->text.empty()) return;
    // Level with the top of the shown column and off to the camera's right of the character,
    // turned to face the camera: the count never covers the character, whichever way it
    // faces.
    kiln::Transform& t = label->GetTransform();
    const kiln::Transform* character = label->GetTransform().Parent();
    const kiln::Vec3 column = GetTransform().Position();
    kiln::Vec3 at = character ? character->Position() : column;
    at.y = column.y + shownTop;
    if (const kiln::Camera* cam = kiln::Camera::Main(GetWorld())) {
        const kiln::Quat facing = cam->GetTransform().Rotation();
        t.SetPositionAndRotation(at + facing * kiln::Vec3(LabelSideways, 0, 0), facing);
    } else {
        t.SetPosition(at);
    }
}
