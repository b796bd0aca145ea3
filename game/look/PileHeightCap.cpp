#include "game/look/PileHeightCap.h"

#include <algorithm>
#include <string>

#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"
#include "kiln/render/MeshRenderer.h"

int ShowPileUpTo(const Inventory<Brick>& stack, float maxHeight) {
    const float base = stack.GetTransform().Position().y;
    int hiddenCount = 0;
    for (Brick* b : stack.Items()) {
        kiln::MeshRenderer* r = b->meshRenderer.Get();
        if (!r) continue;
        const kiln::Bounds box = b->GetInventoryBounds();
        const kiln::Transform& t = b->GetTransform();
        const float bottom = t.Position().y + (box.center.y - box.extents.y) * t.LossyScale().y - base;
        const float top = t.Position().y + (box.center.y + box.extents.y) * t.LossyScale().y - base;
        // A brick resting on the pad itself always shows, however tall it is.
        const bool shown = top <= maxHeight + 1e-3f || bottom <= 0.1f;
        if (r->Enabled() != shown) r->SetEnabled(shown);
        if (!shown) ++hiddenCount;
    }
    return hiddenCount;
}

void PileHeightCap::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("maxShownHeight", maxShownHeight);
    v.Field("countLabel", countLabel);
}

std::string PileHeightCap::FieldProblem() const {
    if (!(maxShownHeight > 0))
        return fmt::format("field 'maxShownHeight' is {}: the pile needs some height to show",
                           maxShownHeight);
    return {};
}

void PileHeightCap::Awake() {
    stack = kiln::Ref<Inventory<Brick>>(Owner().GetComponent<Inventory<Brick>>());
    if (Inventory<Brick>* s = stack.Get())
        s->stackChanged.AddListener(kiln::Delegate<void()>::Bind(this, &PileHeightCap::StackChanged));
    else
        kiln::Log::Error("PileHeightCap on '{}': no brick stack on the same object; its pile is drawn whole",
                         Name());
    if (kiln::TextRenderer* label = countLabel.Get()) label->text.clear();
}

void PileHeightCap::StackChanged() {
    const Inventory<Brick>* s = stack.Get();
    if (!s) return;
    const std::vector<Brick*> items = s->Items();
    std::erase_if(hidden, [&](const kiln::Ref<Brick>& was) {
        Brick* b = was.Get();
        if (b && std::find(items.begin(), items.end(), b) != items.end()) return false;
        if (kiln::MeshRenderer* r = b ? b->meshRenderer.Get() : nullptr) r->SetEnabled(true);
        return true;
    });
}

void PileHeightCap::LateUpdate() {
    const Inventory<Brick>* s = stack.Get();
    if (!s) return;
    ShowPileUpTo(*s, maxShownHeight);
    const std::vector<Brick*> items = s->Items();
    hidden.clear();
    for (Brick* b : items)
        if (const kiln::MeshRenderer* r = b->meshRenderer.Get(); r && !r->Enabled()) hidden.emplace_back(b);
    kiln::TextRenderer* label = countLabel.Get();
    if (!label) return;
    std::string text = hidden.empty() ? std::string() : std::to_string(items.size());
    if (label->text != text) label->text = std::move(text);
    if (label->text.empty()) return;
    // Above the shown pile, turned to face the camera.
    kiln::Transform& t = label->GetTransform();
    t.SetPosition(s->GetTransform().Position() + kiln::Vec3(0, maxShownHeight + 0.35f, 0));
    if (const kiln::Camera* cam = kiln::Camera::Main(GetWorld()))
        t.SetRotation(cam->GetTransform().Rotation());
}
