/*
 * Polls the keyboard each frame and writes the shared asset only while keys are held or were just
 * released; `steering` tells those frames from idle ones.
 */
#include "game/player/KeyboardJoystick.h"

#include "kiln/content/Fields.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"

void KeyboardJoystick::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("input", input);
}

void KeyboardJoystick::Update() {
    Kelvo::Base::Vector3Value* asset = input.Get();
    if (!asset) return;
    const kiln::Vec2 keys = GetWorld().Service<kiln::Input>().SteeringVector();
    if (keys != kiln::Vec2(0)) {
        steering = true;
        // The keys' y goes to ground z: up, (0, 1), is written as (0, 0, 1).
        asset->SetValue(kiln::Vec3(keys.x, 0, keys.y));
    } else if (steering) {
        steering = false;
        asset->SetValue(kiln::Vec3(0));
    }
}
