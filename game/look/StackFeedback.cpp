/*
 * Listens to the brick stack on its own object and answers a growth in its count with a pop of the
 * top brick, a sound and, where set up, dust and a "+1". Awake takes the starting count before it
 * subscribes; StackChanged compares each new count with the last one.
 */
#include "game/look/StackFeedback.h"

#include <algorithm>

#include "game/look/FloatingText.h"
#include "kiln/audio/Audio.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "kiln/tween/Sequence.h"

void StackFeedback::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("popScale", popScale);
    v.Field("popDuration", popDuration);
    v.Field("plusOne", plusOne);
    v.Field("landingSound", landingSound);
    v.Field("puff", puff);
}

void StackFeedback::Awake() {
    stack = kiln::Ref<Inventory<Brick>>(Owner().GetComponent<Inventory<Brick>>());
    if (Inventory<Brick>* s = stack.Get()) {
        // Bricks already in the stack count as settled, so they set off no feedback.
        settled = s->StackCount();
        s->stackChanged.AddListener(kiln::Delegate<void()>::Bind(this, &StackFeedback::StackChanged));
    } else {
        kiln::Log::Error("StackFeedback on '{}': no brick stack on the same object; nothing pops", Name());
    }
}

void StackFeedback::StackChanged() {
    Inventory<Brick>* s = stack.Get();
    if (!s) return;
    const int now = s->StackCount();
    const bool landed = now > settled;
    // Stored before the active check, so bricks that land while this component is disabled are not
    // taken for new ones later.
    settled = now;
    if (!landed || !IsActiveAndEnabled()) return;
    const std::vector<Brick*> items = s->Items();
    if (items.empty()) return;
    Brick* top = items.back();
    Pop(top->GetTransform());
    GetWorld().Service<kiln::Audio>().Play(landingSound);
    if (kiln::ParticleSystem* p = puff.Get()) {
        p->GetTransform().SetPosition(top->GetTransform().Position());
        p->Play();
    }
    if (plusOne) {
        const kiln::Bounds b = top->GetInventoryBounds();
        // The top of the brick's bounds is carried into world space first; the 0.3 is added
        // afterwards, so the brick's scale does not shrink the gap.
        const kiln::Vec3 above =
            top->GetTransform().TransformPoint(b.center + kiln::Vec3(0, b.extents.y, 0)) +
            kiln::Vec3(0, 0.3f, 0);
        FloatingText::Spawn(GetWorld(), "+1", above, {1, 0.95f, 0.55f, 1});
    }
}

void StackFeedback::Pop(kiln::Transform& t) {
    const float rest = t.LocalScale().y;
    // With the defaults, a brick at scale 1 swells to 1.25 in 0.08 seconds and shrinks back in
    // another 0.08. A negative duration counts as zero.
    const float half = std::max(popDuration, 0.0f) / 2;
    kiln::Sequence pop;
    pop.Append(kiln::ScaleTo(t, rest * popScale, half).SetEase(kiln::Ease::OutQuad));
    pop.Append(kiln::ScaleTo(t, rest, half).SetEase(kiln::Ease::InQuad));
    // Played on the stack: a brick taken away mid-pop ends it at the scale it began with, which
    // is the scale its next holder gives it too.
    pop.Play(*this);
}
