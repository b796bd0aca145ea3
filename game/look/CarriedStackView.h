#pragma once

#include <vector>

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/render/TextRenderer.h"

/// `CarriedStackView`: how the column on the character's back is shown, without touching what
/// the stack holds. It sits on the stack's object, whose own scale makes the carried bricks
/// small (a picked-up brick keeps its world size when it is parented there, so the view gives
/// it a local scale of 1 on every stack change). Bricks that would rise more than
/// `maxShownHeight` above the stack's base are hidden, and `countLabel` above the shown
/// column then says how many the character carries in all ("21"), so the character stays in
/// sight from every side however much it carries and the player still knows what is on its
/// back. Carried bricks cast no shadows of their own (the character's
/// covers them). A brick that leaves the stack is shown again, with its shadow.
class CarriedStackView : public kiln::Component {
    KILN_OBJECT(CarriedStackView, kiln::Component)
public:
    float maxShownHeight = 1.4f;  ///< world units above the stack's base
    kiln::Ref<kiln::TextRenderer> countLabel;

    void Reflect(kiln::FieldVisitor& v) override;

    /// Bricks of the stack currently hidden.
    int HiddenCount() const { return static_cast<int>(hidden.size()); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Refresh();

    kiln::Ref<Inventory<Brick>> stack;
    std::vector<kiln::Ref<Brick>> carried;  ///< as of the last change
    std::vector<kiln::Ref<Brick>> hidden;
    float shownTop = 0;  ///< world height of the shown column above the base
};
