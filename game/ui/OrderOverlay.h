#pragma once

#include "game/events/OrderChanged.h"
#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Ref.h"
#include "kiln/core/SceneObject.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/Text.h"

/// `OrderOverlay`: shows the construct's current order on the screen: the wanted brick's icon
/// tinted in the wanted colour and the number still wanted ("3"). It follows `OrderChanged`
/// on the central bus while shown; events are not replayed, so a newly shown overlay shows
/// nothing until the next one.
class OrderOverlay : public Kelvo::Base::BasePanel {
    KILN_OBJECT(OrderOverlay, Kelvo::Base::BasePanel)
public:
    kiln::Ref<kiln::SceneObject> order;  ///< groups the icon and the amount; shown and hidden whole
    kiln::Ref<kiln::Image> icon;
    kiln::Ref<kiln::Text> amountTxt;

    void Reflect(kiln::FieldVisitor& v) override;

    /// Activates the overlay, subscribes to `OrderChanged` and hides the order display.
    void Show() override;
    /// Deactivates the overlay and unsubscribes; the display keeps its last state.
    void Hide() override;

private:
    void OnOrderChanged(Kelvo::Events::OrderChanged& event);
};
