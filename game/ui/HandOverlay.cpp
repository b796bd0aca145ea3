#include "game/ui/HandOverlay.h"

#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"

const int HandOverlay::PressedAF = kiln::Animator::StringToHash("Pressed");

void HandOverlay::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("hand", hand);
}

void HandOverlay::Start() {
    if (Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance()) {
        uiCam = kiln::Ref<kiln::Camera>(ui->Camera());
        uiCanvas = kiln::Ref<kiln::Canvas>(ui->Canvas());
    }
}

void HandOverlay::Update() {
    kiln::Animator* h = hand.Get();
    if (!h) return;
    const kiln::Input& input = GetWorld().Service<kiln::Input>();
    // With no pointer on the screen (none seen yet, or the mouse left the window) there is
    // nowhere to show the hand: it would sit in the bottom-left corner.
    kiln::SceneObject& picture = h->Owner();
    if (picture.ActiveSelf() != input.HasPointer()) picture.SetActive(input.HasPointer());
    kiln::Camera* cam = uiCam.Get();
    kiln::Canvas* canvas = uiCanvas.Get();
    if (cam && canvas) {
        const kiln::Vec2 pointer = input.PointerPosition();
        h->GetTransform().SetPosition(
            cam->ScreenToWorldPoint(kiln::Vec3(pointer.x, pointer.y, canvas->planeDistance)));
    }
    h->SetBool(PressedAF, input.PrimaryHeld());
}
