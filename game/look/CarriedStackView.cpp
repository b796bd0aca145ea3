#include "game/look/CarriedStackView.h"

#include <string>
#include <unordered_set>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/render/Camera.h"

namespace {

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
    if (kiln::TextRenderer* label = countLabel.Get())
        label->text = hidden.empty() ? std::string() : std::to_string(items.size());
}

void CarriedStackView::LateUpdate() {
    kiln::TextRenderer* label = countLabel.Get();
    if (!label || label->text.empty()) return;
    // Above the shown column, turned to face the camera.
    kiln::Transform& t = label->GetTransform();
    t.SetPosition(GetTransform().Position() + kiln::Vec3(0, shownTop + 0.25f, 0));
    if (const kiln::Camera* cam = kiln::Camera::Main(GetWorld()))
        t.SetRotation(cam->GetTransform().Rotation());
}
