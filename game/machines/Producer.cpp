/*
 * Turns elapsed time into bricks. Update advances a phase, and when it reaches 1 with room in the
 * output it instantiates the template and hands the brick to the stack together with the
 * MoveToOutput routine that flies it there. Awake looks up the level beforehand, as new bricks are
 * parented to it. The phase also drives the animator.
 */
#include "game/machines/Producer.h"

#include "game/bricks/BrickTrace.h"
#include "game/level/Level.h"

#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Flight.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

void Producer::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("animator", animator);
    v.Field("brickSpawn", brickSpawn);
    v.Field("outputInventory", outputInventory);
    v.Field("duration", duration);
    v.Field("fab", fab);
}

void Producer::Awake() {
    if (Level* level = Owner().GetComponentInParent<Level>())
        levelTransform = kiln::Ref<kiln::Transform>(&level->GetTransform());
}

void Producer::Update() {
    MachineInventory* output = outputInventory.Get();
    // Written as a negation so that a NaN duration is refused along with zero and negative ones;
    // this also guards the division below.
    if (!output || !(duration > 0)) {
        if (!problemLogged) {
            problemLogged = true;
            if (!output)
                kiln::Log::Error(
                    "Producer on '{}': field 'outputInventory' names no MachineInventory; nothing is made",
                    Name());
            else
                kiln::Log::Error(
                    "Producer on '{}': field 'duration' is {}, it must be above 0; nothing is made", Name(),
                    duration);
        }
        return;
    }

    float t = currentAnimTime + GetWorld().GetClock().DeltaTime() / duration;
    // Returning before t is stored keeps the phase of the last frame, so the first frame with room
    // completes the cycle at once.
    if (t >= 1.0f && output->IsFull()) return;  // the phase holds until there is room
    currentAnimTime = t;
    if (t >= 1.0f) {
        // The overshoot carries into the next cycle, so the pace does not drift: with duration 2
        // and a 0.1 s frame, 0.98 becomes 1.03 and then 0.03. At most one brick is made per frame.
        currentAnimTime = t - 1.0f;
        const Brick* source = fab.Get();
        // Without a template the phase still cycles and the animator keeps moving.
        if (source) {
            kiln::Vec3 position = brickSpawn ? brickSpawn->Position() : GetTransform().Position();
            kiln::Quat rotation = brickSpawn ? brickSpawn->Rotation() : GetTransform().Rotation();
            Brick& brick = kiln::Instantiate(*source, levelTransform.Get(), position, rotation);
            if (TraceEvent e{GetWorld(), "brick_made"}) {
                SetBrickFields(e, brick);
                e.SetPath("by", Owner());
            }
            output->AddItem(brick, MoveToOutput(kiln::Ref<Brick>(&brick), outputInventory));
        }
    }
    if (kiln::Animator* a = animator.Get()) a->SetFloat(AnimTimeAF, currentAnimTime);
}

kiln::Routine Producer::MoveToOutput(kiln::Ref<Brick> brick, kiln::Ref<MachineInventory> output) {
    Brick* moving = brick.Get();
    MachineInventory* stack = output.Get();
    if (!moving || !stack) co_return;
    kiln::Transform& t = moving->GetTransform();
    t.SetParent(&stack->GetTransform(), true);
    const MachineInventory::PositionAndRotation wanted = stack->GetWantedPosition(*moving);
    // Stepped with the other flights each frame, without this routine (it runs on the brick,
    // so it and the flight end when the brick goes).
    kiln::StraightFlight flight(t, wanted.position, wanted.rotation, MoveSpeed, TurnSpeed);
    co_await flight;
}
