/*
 * Shows a short-lived pop-up by building an object with a text renderer and letting this component
 * animate it. Spawn sets position and colour, Start takes both as the baseline, and Update
 * computes height and alpha afresh from that baseline and the world clock until it destroys the
 * object.
 */
#include "game/look/FloatingText.h"

#include <algorithm>

#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"
#include "kiln/render/TextRenderer.h"

void FloatingText::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("duration", duration);
    v.Field("rise", rise);
}

FloatingText& FloatingText::Spawn(kiln::World& world, const std::string& text, kiln::Vec3 position,
                                  kiln::Color color, float size) {
    kiln::SceneObject& o = world.CreateObject("FloatingText");
    o.GetTransform().SetPosition(position);
    auto& r = o.AddComponent<kiln::TextRenderer>();
    r.text = text;
    r.color = color;
    r.fontSize = size;
    // A dark rim: the pop-up shows over pale ground and bright bricks alike.
    r.outline = {0.11f, 0.11f, 0.14f, 0.8f};
    return o.AddComponent<FloatingText>();
}

void FloatingText::Start() {
    startTime = GetWorld().GetClock().Time();
    startPosition = GetTransform().Position();
    if (auto* r = Owner().GetComponent<kiln::TextRenderer>()) startAlpha = r->color.a;
    // Runs one step at zero elapsed time, so the text already faces the camera.
    Update();
}

void FloatingText::Update() {
    // A duration of zero or less counts as finished, which also avoids dividing by zero.
    const float t =
        duration > 0 ? static_cast<float>(GetWorld().GetClock().Time() - startTime) / duration : 1.0f;
    if (t >= 1) {
        kiln::Destroy(&Owner());
        return;
    }
    // Quick out, slow at the top.
    const float eased = 1 - (1 - t) * (1 - t);
    // Halfway through, eased is 0.75, so a rise of 0.8 has lifted the text 0.6.
    GetTransform().SetPosition(startPosition + kiln::Vec3(0, rise * eased, 0));
    if (const kiln::Camera* cam = kiln::Camera::Main(GetWorld()))
        GetTransform().SetRotation(cam->GetTransform().Rotation());
    // Alpha holds its starting value until t is 0.5, then falls linearly; at t = 0.75 half is
    // left.
    if (auto* r = Owner().GetComponent<kiln::TextRenderer>())
        r->color.a = startAlpha * std::min(1.0f, 2 * (1 - t));
}
