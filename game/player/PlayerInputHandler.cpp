/*
 * Turns a finger drag into a ground vector. The three handlers share one flag: touching down
 * clears it, the first drag beyond the dead zone sets it, and lifting clears it again and writes
 * zero.
 */
#include "game/player/PlayerInputHandler.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"

void PlayerInputHandler::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("deadzone", deadzone);
    v.Field("max", max);
    v.Field("input", input);
}

void PlayerInputHandler::OnFingerDown(const kiln::Finger& /*finger*/) {
    currentTouchOutOfDeadzone = false;
}

void PlayerInputHandler::OnFingerUpdate(const kiln::Finger& finger) {
    kiln::Vec2 delta = finger.ScaledDelta();
    // A zero drag fails this test and so is not normalised. With `max` at 100, a drag of (300,
    // 400) has length 500, becomes (60, 80) and is written as (0.6, 0, 0.8).
    if (glm::dot(delta, delta) > max * max) delta = glm::normalize(delta) * max;
    // The length is the clamped one, so a drag can engage only if `max` is above `deadzone`.
    if (currentTouchOutOfDeadzone || glm::length(delta) > deadzone) {
        currentTouchOutOfDeadzone = true;
        Write(kiln::Vec3(delta.x / 100, 0, delta.y / 100));
    }
}

void PlayerInputHandler::OnFingerUp(const kiln::Finger& /*finger*/) {
    currentTouchOutOfDeadzone = false;
    Write(kiln::Vec3(0));
}

void PlayerInputHandler::Write(kiln::Vec3 value) {
    if (Kelvo::Base::Vector3Value* asset = input.Get()) {
        asset->SetValue(value);
    } else if (!missingLogged) {
        missingLogged = true;
        kiln::Log::Error(
            "PlayerInputHandler on '{}': field 'input' names no Vector3Value; the joystick writes nothing",
            Name());
    }
}
