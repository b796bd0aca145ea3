/*
 * Carries one brick through the cut: flight in, trigger, delay, two halves spawned, input
 * destroyed, halves handed to the output stack. DoWorkCo awaits MoveBrickIn, so the cut begins
 * after landing. MoveBrickOut is passed to the stack instead of being awaited, so the work, and
 * the room it holds, can end while the halves still fly; by then the stack counts them as
 * arriving. The brick is held by reference across waits and looked up again after each one.
 */
#include "game/machines/MachineConverterChop.h"

#include <vector>
#include "kiln/content/JsonValues.h"

#include "game/bricks/BrickTrace.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Flight.h"
#include "kiln/core/SceneObject.h"

void MachineConverterChop::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("animator", animator);
    v.Field("brickChopPosition", brickChopPosition);
}

// Only the number made differs from the defaults: one brick in, two halves out.
MachineBatch MachineConverterChop::Batch() const {
    MachineBatch halves;
    halves.made = HalvesPerBrick;
    return halves;
}

kiln::Routine MachineConverterChop::DoWorkCo(kiln::Ref<Brick> brick) {
    co_await MoveBrickIn(brick);
    if (!brick) co_return;  // taken away or destroyed on the way: nothing to cut
    if (kiln::Animator* a = animator.Get()) a->SetTrigger(ChopAF);
    co_await kiln::WaitSeconds(ChopDelay);
    Brick* input = brick.Get();
    if (!input) co_return;

    // Size and colour are copied while the input still exists; the halves take their colour from
    // here, not from the template.
    const kiln::Vec3 size = input->BrickSize();
    const kiln::Color color = input->Color();
    std::vector<Brick*> halves;
    Brick* fab = nullptr;
    if (TryGetBrickFab(HalfSize(size), fab)) {
        const kiln::Transform& t = input->GetTransform();
        // Extents are half sizes, so this is a quarter of the full depth. For a brick 2 deep,
        // extents.z is 1 and d is 0.5: two halves of depth 1, centred at -0.5 and +0.5, fill the
        // space of the original.
        const float d = input->GetBounds().extents.z * 2.0f * 0.25f;
        for (float side : {-1.0f, 1.0f}) {
            Brick& half = kiln::Instantiate(*fab, &GetTransform(), t.Position() + kiln::Vec3(0, 0, side * d),
                                            t.Rotation());
            half.SetColor(color);
            halves.push_back(&half);
        }
    }
    // Recorded before the input is destroyed, because its record is read from the live brick. With
    // no template `out` is an empty array.
    if (TraceEvent e{GetWorld(), "converted"}) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (Brick* h : halves) out.push_back(BrickTraceRecord(*h));
        e.Set("machine", "chop")
            .SetPath("at", Owner())
            .Set("in", nlohmann::ordered_json::array({BrickTraceRecord(*input)}));
        e.Set("out", out);
    }
    kiln::Destroy(&input->Owner());

    MachineInventory* output = OutputOrLog();
    for (Brick* half : halves) {
        // Without an output stack the halves are destroyed, so they do not pile up under the
        // machine.
        if (output)
            output->AddItem(*half, MoveBrickOut(kiln::Ref<Brick>(half), outputInventory));
        else
            kiln::Destroy(&half->Owner());
    }
}

// With no chopping point this returns at once and DoWorkCo goes on to cut the brick where it is.
kiln::Routine MachineConverterChop::MoveBrickIn(kiln::Ref<Brick> brick) {
    kiln::Transform* point = brickChopPosition.Get();
    if (!point) {
        LogMissingWorkPoint("brickChopPosition");
        co_return;
    }
    const kiln::Vec3 target = point->Position();
    co_await ArcFlight(brick, target, brickChopPosition);
}

// Static and given references, because it runs on the half and must not rely on the machine still
// being there.
kiln::Routine MachineConverterChop::MoveBrickOut(kiln::Ref<Brick> brick, kiln::Ref<MachineInventory> output) {
    Brick* half = brick.Get();
    MachineInventory* stack = output.Get();
    if (!half || !stack) co_return;
    const kiln::Vec3 target = stack->GetWantedPosition(*half).position;
    // This runs on the half (the stack's arrival runs it there): the flight is stepped with
    // the other flights each frame, and ends with the half.
    kiln::Vec3 velocity;
    float gravity = 0;
    // When there is no arc, LaunchArc has already put the half on its target, so ending here
    // completes the arrival.
    if (!LaunchArc(*half, target, velocity, gravity)) co_return;
    kiln::ArcFlight flight(half->GetTransform(), velocity, gravity, target.y);
    co_await flight;
}
