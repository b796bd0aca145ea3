/*
 * Counts bricks landing on a stack towards a quota by comparing the settled count at each stack
 * change with the one before. Awake subscribes and takes the starting count, StackChanged adds the
 * rises, and OnDestroy undoes the subscription. The texts and the sign show the total capped at
 * the quota.
 */
#include "game/authoring/DeliveryQuota.h"

#include "game/look/PileHeightCap.h"

#include "kiln/core/Format.h"

#include <algorithm>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"
#include "kiln/render/MeshRenderer.h"

void DeliveryQuota::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("stack", stack);
    v.Field("quota", quota);
    v.Field("label", label);
    v.Field("maxShownHeight", maxShownHeight);
}

std::string DeliveryQuota::FieldProblem() const {
    if (quota < 1) return fmt::format("field 'quota' is {}: a quota is at least 1 brick", quota);
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(maxShownHeight >= 0))
        return fmt::format("field 'maxShownHeight' is {}: a height is 0 (no cap) or more", maxShownHeight);
    return {};
}

void DeliveryQuota::Awake() {
    MachineInventory* target = stack.Get();
    if (!target) {
        kiln::Log::Error("DeliveryQuota on '{}': 'stack' names no stack; the quota can never be met", Name());
        return;
    }
    // Later calls use this reference, so OnDestroy unsubscribes from the same stack even if the
    // authored field has changed since.
    watched = stack;
    // Bricks already settled at this point are the baseline and don't count as delivered.
    lastStackCount = target->StackCount();
    target->SetIntakeCap(this);
    target->stackChanged.AddListener(kiln::Event<>::Listener::Bind(this, &DeliveryQuota::StackChanged));
    ShowProgress();
}

void DeliveryQuota::OnDestroy() {
    if (MachineInventory* target = watched.Get()) {
        target->stackChanged.RemoveListener(
            kiln::Event<>::Listener::Bind(this, &DeliveryQuota::StackChanged));
        // The stack holds a pointer to this object, which must not outlive it.
        target->SetIntakeCap(nullptr);
    }
}

// A landing raises the settled count by one; a removal lowers it and is not a delivery.
void DeliveryQuota::StackChanged() {
    MachineInventory* target = watched.Get();
    if (!target) return;
    const int now = target->StackCount();
    if (now > lastStackCount) {
        delivered += now - lastStackCount;
        ShowProgress();
    }
    // Follows removals down as well: after 5 falls to 3, a landing makes 4 and counts as one
    // delivery, which a baseline left at 5 would miss.
    lastStackCount = now;
    CapShownHeight();
}

int DeliveryQuota::Remaining() const {
    const MachineInventory* target = watched.Get();
    const int flying = target ? target->Count() - target->StackCount() : 0;
    // With a quota of 10, 6 delivered and 2 counted by the stack but not yet settled, 2 remain.
    // Deliveries past the quota give 0, not a negative number.
    return std::max(0, quota - delivered - flying);
}

std::string DeliveryQuota::Shortfall() const {
    return fmt::format("{} of {} bricks delivered to {}", std::min(delivered, quota), quota, Name());
}

std::string DeliveryQuota::Progress() const {
    return fmt::format("{}/{} bricks on '{}'", std::min(delivered, quota), quota, Name());
}

void DeliveryQuota::CapShownHeight() {
    if (const MachineInventory* target = watched.Get(); target && maxShownHeight > 0)
        ShowPileUpTo(*target, maxShownHeight);
}

void DeliveryQuota::ShowProgress() {
    if (kiln::TextRenderer* sign = label.Get())
        sign->text = fmt::format("{}/{}", std::min(delivered, quota), quota);
}
