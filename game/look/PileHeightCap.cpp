#include "game/look/PileHeightCap.h"

#include <algorithm>
#include <string>

#include "game/look/StackFeedback.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"
#include "kiln/render/MeshRenderer.h"

int ShowPileUpTo(const Inventory<Brick>& stack, float maxHeight, std::size_t from) {
    const float base = stack.GetTransform().Position().y;
    int hiddenCount = 0;
    const std::vector<Brick*> items = stack.Items();
    for (std::size_t i = from; i < items.size(); ++i) {
        Brick* b = items[i];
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
    // A brick lands on the top; a brick taken from the middle moves those above it down.
    const std::size_t count = static_cast<std::size_t>(s->StackCount());
    const std::size_t changedFrom = count > knownCount                               ? count - 1
                                    : s->RemovedAt() != Inventory<Brick>::NotSettled ? s->RemovedAt()
                                                                                     : count;
    const std::size_t knownCountBefore = knownCount;
    knownCount = count;
    lookFrom = std::min(lookFrom, changedFrom);
    // A brick that has just landed may be popping on the stack's feedback: its size then is
    // not its size at rest, so it is looked at again once the pop is over.
    if (count > 0 && changedFrom == count - 1)
        if (const StackFeedback* feedback = Owner().GetComponent<StackFeedback>()) {
            lookAgainAt = GetWorld().GetClock().Time() + feedback->popDuration;
            lookAgainFrom = std::min(lookAgainFrom, changedFrom);
        }
    if (hidden.empty() || count > knownCountBefore) return;
    // Hidden bricks that have left show again. Both lists keep the stack's order, so those
    // still there are found in one walk up the stack.
    const std::vector<Brick*> items = s->Items();
    std::size_t next = 0;
    std::erase_if(hidden, [&](const kiln::Ref<Brick>& was) {
        Brick* b = was.Get();
        const auto at = std::find(items.begin() + static_cast<std::ptrdiff_t>(next), items.end(), b);
        if (b && at != items.end()) {
            next = static_cast<std::size_t>(at - items.begin()) + 1;
            return false;
        }
        if (kiln::MeshRenderer* r = b ? b->meshRenderer.Get() : nullptr) r->SetEnabled(true);
        return true;
    });
}

void PileHeightCap::LateUpdate() {
    const Inventory<Brick>* s = stack.Get();
    if (!s) return;
    kiln::TextRenderer* label = countLabel.Get();
    if (lookAgainAt && GetWorld().GetClock().Time() >= *lookAgainAt) {
        lookFrom = std::min(lookFrom, lookAgainFrom);
        lookAgainAt.reset();
        lookAgainFrom = NothingToLook;
    }
    if (lookFrom != NothingToLook) {
        ShowPileUpTo(*s, maxShownHeight, lookFrom);
        lookFrom = NothingToLook;
        const std::vector<Brick*> items = s->Items();
        hidden.clear();
        for (Brick* b : items)
            if (const kiln::MeshRenderer* r = b->meshRenderer.Get(); r && !r->Enabled())
                hidden.emplace_back(b);
        if (label) {
            std::string text = hidden.empty() ? std::string() : std::to_string(items.size());
            if (label->text != text) label->text = std::move(text);
        }
    }
    if (!label || label->text.empty()) return;
    // Above the shown pile, turned to face the camera (set only when it turned: a still label
    // leaves the frame's draw list as it was).
    kiln::Transform& t = label->GetTransform();
    const kiln::Vec3 above = s->GetTransform().Position() + kiln::Vec3(0, maxShownHeight + 0.35f, 0);
    if (t.Position() != above) t.SetPosition(above);
    if (!camera) camera = kiln::Ref<kiln::Camera>(kiln::Camera::Main(GetWorld()));
    if (const kiln::Camera* cam = camera.Get())
        if (const kiln::Quat facing = cam->GetTransform().Rotation(); t.Rotation() != facing)
            t.SetRotation(facing);
}
