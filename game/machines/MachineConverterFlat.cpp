/*
 * Carries one brick through pressing: flight in, trigger, delay, brick replaced by a plate, short
 * pause, flight out. Unlike the chop, DoWorkCo awaits the outward flight as well, so the work
 * lasts until the plate has landed or is lost. That order matters because the stack does not count
 * a flying plate; the room held by the running work stands for it until AddItem.
 */
#include "game/machines/MachineConverterFlat.h"

#include "kiln/content/JsonValues.h"

#include "game/bricks/BrickTrace.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/SceneObject.h"

void MachineConverterFlat::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("animator", animator);
    v.Field("brickFlatPosition", brickFlatPosition);
}

kiln::Routine MachineConverterFlat::DoWorkCo(kiln::Ref<Brick> brick) {
    co_await MoveBrickIn(brick);
    if (!brick) co_return;  // taken away or destroyed on the way: nothing to press
    if (kiln::Animator* a = animator.Get()) a->SetTrigger(FlatAF);
    co_await kiln::WaitSeconds(PressDelay);
    Brick* input = brick.Get();
    if (!input) co_return;

    const kiln::Vec3 size = input->BrickSize();
    const kiln::Color color = input->Color();
    nlohmann::ordered_json inRecord = nlohmann::ordered_json::array();
    // The event is written after the brick is destroyed, so the input's record is taken now, and
    // only when a trace is running.
    if (GetWorld().Trace()) inRecord.push_back(BrickTraceRecord(*input));
    // Destroyed before the look-up, so the brick is used up even when the catalogue has no plate
    // of that size.
    kiln::Destroy(&input->Owner());

    Brick* fab = nullptr;
    // A brick of size (2, 1, 1) asks the catalogue for (2, 0.3, 1).
    const bool found = TryGetBrickFab(PlateSize(size), fab);
    Brick* plate = nullptr;
    if (found) {
        const kiln::Transform* point = brickFlatPosition.Get();
        // Without a pressing point the plate appears at the machine's own position and rotation,
        // wherever the brick was.
        const kiln::Transform& at = point ? *point : GetTransform();
        plate = &kiln::Instantiate(*fab, &GetTransform(), at.Position(), at.Rotation());
        plate->SetColor(color);
    }
    if (TraceEvent e{GetWorld(), "converted"}) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        if (plate) out.push_back(BrickTraceRecord(*plate));
        e.Set("machine", "flat").SetPath("at", Owner()).Set("in", inRecord).Set("out", out);
    }
    // The event above is still written for a work that made nothing, with an empty `out`.
    if (!plate) co_return;

    co_await kiln::WaitSeconds(ThrowDelay);
    const kiln::Ref<Brick> made(plate);
    // Awaited, not started on its own: ending the work earlier would give back the plate's room
    // while it is in the air, and another work could claim it.
    co_await MoveBrickOut(made, 0.0f);
}

kiln::Routine MachineConverterFlat::MoveBrickIn(kiln::Ref<Brick> brick) {
    kiln::Transform* point = brickFlatPosition.Get();
    if (!point) {
        LogMissingWorkPoint("brickFlatPosition");
        co_return;
    }
    const kiln::Vec3 target = point->Position();
    co_await ArcFlight(brick, target, brickFlatPosition);
}

kiln::Routine MachineConverterFlat::MoveBrickOut(kiln::Ref<Brick> brick, float yOffset) {
    Brick* plate = brick.Get();
    if (!plate) co_return;
    MachineInventory* output = OutputOrLog();
    if (!output) {
        // With nowhere to go the plate is destroyed; OutputOrLog has reported the missing stack.
        kiln::Destroy(&plate->Owner());
        co_return;
    }
    const kiln::Vec3 target = output->GetWantedPosition(*plate).position + kiln::Vec3(0, yOffset, 0);
    // An empty reference makes ArcFlight land at the fixed target height. It is a named variable
    // because temporaries with destructors inside a co_await are to be avoided here.
    const kiln::Ref<kiln::Transform> noWorkPoint;
    co_await ArcFlight(brick, target, noWorkPoint);
    // Both pointers predate the flight, so they are fetched again before use.
    plate = brick.Get();
    output = outputInventory.Get();
    // A plate destroyed on the way (or a stack gone meanwhile) lands nowhere.
    if (!plate || plate->Owner().IsDestroyed() || !output) co_return;
    // Added without an arrival routine, since the flight is already over.
    output->AddItem(*plate);
}
