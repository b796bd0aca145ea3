/*
 * Empties an input stack by at most one brick per frame, destroying what it takes off.
 */
#include "game/authoring/BrickBin.h"

#include "game/trace/TraceEvent.h"
#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"

void BrickBin::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("stack", stack);
}

std::string BrickBin::FieldProblem() const {
    if (!stack) return "field 'stack' is not set: name the bin's input stack";
    return {};
}

void BrickBin::Update() {
    MachineInventory* bin = stack.Get();
    if (!bin || !bin->HasItems()) return;
    Brick* brick = nullptr;
    // A refused removal leaves the stack as it is, and the next frame tries again.
    if (!bin->TryRemoveTopItem(brick)) return;
    // Traced before the destroy below, because the event reads the brick's id.
    if (TraceEvent e{GetWorld(), "binned"}) e.Set("brick", brick->InstanceId()).SetPath("bin", Owner());
    kiln::Destroy(&brick->Owner());
}
