/*
 * Compares the object's height with a limit in each late update and moves it to the start position
 * once it is below, through its CharacterMovement when it has one and by its transform otherwise.
 */
#include "game/authoring/FallGuard.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/motion/CharacterMovement.h"

void FallGuard::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("lowestHeight", lowestHeight);
    v.Field("startPoint", startPoint);
}

void FallGuard::Awake() {
    wokeAt = GetTransform().Position();
}

kiln::Vec3 FallGuard::StartPosition() const {
    const kiln::Transform* point = startPoint.Get();
    // The point's position is read when asked for, so a start point that has moved since waking is
    // followed.
    return point ? point->Position() : wokeAt;
}

void FallGuard::LateUpdate() {
    const kiln::Vec3 at = GetTransform().Position();
    // A height exactly at the limit is not yet a fall.
    if (!(at.y < lowestHeight)) return;
    const kiln::Vec3 start = StartPosition();
    kiln::Log::Warning(
        "FallGuard on '{}': fell below {} at ({:.2f}, {:.2f}, {:.2f}); back to the start point "
        "({:.2f}, {:.2f}, {:.2f})",
        Name(), lowestHeight, at.x, at.y, at.z, start.x, start.y, start.z);
    if (auto* movement = Owner().GetComponent<kiln::CharacterMovement>())
        movement->Warp(start);
    else
        GetTransform().SetPosition(start);
}
