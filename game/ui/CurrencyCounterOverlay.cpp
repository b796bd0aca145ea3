/*
 * Passes count changes and coin rewards on to a CurrencyCounter, first turning a reward's world
 * position into a point on the UI canvas. Both RewardCoins overloads go through
 * GetWorldPositionOnCanvas and differ only in whether an end total is handed on. With no counter
 * set, the calls do nothing.
 */
#include "game/ui/CurrencyCounterOverlay.h"

#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

void CurrencyCounterOverlay::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("counter", counter);
}

void CurrencyCounterOverlay::SetCount(int value) {
    if (CurrencyCounter* c = counter.Get()) c->SetValue(value);
}

void CurrencyCounterOverlay::RewardCoins(kiln::Vec3 worldPosition, int coinCount, int endTotalAmount,
                                         kiln::Camera* cam) {
    if (CurrencyCounter* c = counter.Get())
        c->RewardCoins(GetWorldPositionOnCanvas(worldPosition, cam), coinCount, endTotalAmount);
}

void CurrencyCounterOverlay::RewardCoins(kiln::Vec3 worldPosition, int coinCount, kiln::Camera* cam) {
    if (CurrencyCounter* c = counter.Get())
        c->RewardCoins(GetWorldPositionOnCanvas(worldPosition, cam), coinCount);
}

kiln::Vec3 CurrencyCounterOverlay::GetWorldPositionOnCanvas(kiln::Vec3 position, kiln::Camera* cam) const {
    if (!cam) cam = kiln::Camera::Main(GetWorld());
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    kiln::Camera* uiCamera = ui ? ui->Camera() : nullptr;
    kiln::Canvas* canvas = ui ? ui->Canvas() : nullptr;
    if (!cam || !uiCamera || !canvas) {
        // The main camera is named first, so when everything is missing the message mentions only
        // that.
        kiln::Log::Warning(
            "CurrencyCounterOverlay on '{}': no {} to place the coins on the canvas; they start at the "
            "world point itself",
            Name(), !cam ? "main camera" : "UI camera and canvas");
        return position;
    }
    const kiln::Vec3 screen = cam->WorldToScreenPoint(position);
    // Only x and y carry over; the depth seen by the world camera means nothing to the UI camera,
    // so the canvas supplies the distance.
    return uiCamera->ScreenPointToRay({screen.x, screen.y}).At(canvas->planeDistance);
}
