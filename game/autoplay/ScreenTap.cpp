/*
 * Turns a button's place in the world into a touch on the screen; Tap puts the finger down and the
 * next Lift brings it up at the same point.
 */
#include "game/autoplay/ScreenTap.h"

#include "kelvo/base/ui/UiManager.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Canvas.h"

void ScreenTap::Tap(kiln::World& world, const kiln::Button& button) {
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    const kiln::Canvas* canvas = ui ? ui->Canvas() : nullptr;
    if (!canvas) return;
    // Brought into the canvas's own space first, which is what LocalToScreen works from.
    const kiln::Vec4 local =
        canvas->GetTransform().WorldToLocal() * kiln::Vec4(button.GetTransform().Position(), 1);
    const kiln::Vec2 screen = canvas->LocalToScreen({local.x, local.y});
    world.Service<kiln::Input>().TouchDown(fingerId, screen);
    held = screen;  // lifted on the next frame, as a finger does
}

void ScreenTap::Lift(kiln::World& world) {
    if (!held) return;
    // Counting up gives the next tap a finger id of its own.
    world.Service<kiln::Input>().TouchUp(fingerId++, *held);
    held.reset();
}
