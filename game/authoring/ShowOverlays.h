#pragma once

#include <vector>

#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"

/// `ShowOverlays`: level glue that puts the level's on-screen overlays up. On its first frame
/// it asks the `UiManager` to show each listed overlay, in list order (so a later one draws in
/// front of an earlier one the first time both are made). It never hides them: they stay up
/// across levels until something else hides them, and the next level's copy shows them again.
class ShowOverlays : public kiln::Component {
    KILN_OBJECT(ShowOverlays, kiln::Component)
public:
    /// The overlays a level may put up; each names one overlay class of the game.
    enum class Overlay { Joystick, Hand, Order, MoveHint };

    std::vector<Overlay> overlays;  ///< set by the level author

    void Reflect(kiln::FieldVisitor& v) override;

protected:
    void Start() override;
};

KILN_ENUM(ShowOverlays::Overlay, "Joystick", "Hand", "Order", "MoveHint")
