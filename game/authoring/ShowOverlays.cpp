#include "game/authoring/ShowOverlays.h"

#include "game/ui/HandOverlay.h"
#include "game/ui/JoystickOverlay.h"
#include "game/ui/MoveHintOverlay.h"
#include "game/ui/OrderOverlay.h"
#include "kelvo/base/ui/UiManager.h"

#include "kiln/content/Fields.h"

void ShowOverlays::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("overlays", overlays);
}

void ShowOverlays::Start() {
    if (overlays.empty()) return;
    // Without a manager the singleton lookup has already logged why.
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    if (!ui) return;
    // A class the collection lacks is logged by the manager itself.
    for (Overlay overlay : overlays) {
        switch (overlay) {
            case Overlay::Joystick: ui->ShowOverlay<JoystickOverlay>(); break;
            case Overlay::Hand: ui->ShowOverlay<HandOverlay>(); break;
            case Overlay::Order: ui->ShowOverlay<OrderOverlay>(); break;
            case Overlay::MoveHint: ui->ShowOverlay<MoveHintOverlay>(); break;
        }
    }
}
