#pragma once

#include <vector>

#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/TextRenderer.h"

/// `CarriedStackView`: how the column on the character's back is shown, without touching what
/// the stack holds. It sits on the stack's object, whose own scale makes the carried bricks
/// small (a picked-up brick keeps its world size when it is parented there, so the view gives
/// it a local scale of 1 on every stack change). Bricks that would rise more than
/// `maxShownHeight` above the stack's base are hidden, and `countLabel`, level with the top of
/// the shown column and off to the camera's right of the character (so it never covers it),
/// then says how many the character carries in all ("21"), so the character stays in sight
/// from every side however much it carries and the player still knows what is on its back. Carried bricks
/// cast no shadows of their own (the character's covers them). A brick that leaves the stack is shown again,
/// with its shadow.
///
/// On a stack with a carry limit (an upgrade gives one) the label says how full it is ("8/10")
/// whenever it carries a brick. With `sway` above 0 the column leans
/// against the character's walk and swings back when it stops, as a loose pile does (a spring of `swaySpring`
/// per second squared, damped by `swayDamping` per second).
class CarriedStackView : public kiln::Component {
    KILN_OBJECT(CarriedStackView, kiln::Component)
public:
    float maxShownHeight = 1.4f;  ///< world units above the stack's base
    kiln::Ref<kiln::TextRenderer> countLabel;
    float sway = 0;  ///< degrees the column tilts per unit per second of walking; 0: none
    float swaySpring = 60;
    float swayDamping = 9;

    void Reflect(kiln::FieldVisitor& v) override;

    /// Bricks of the stack currently hidden.
    int HiddenCount() const { return static_cast<int>(hidden.size()); }
    /// Degrees the column's top is tipped now, towards world x and z.
    kiln::Vec2 Lean() const { return lean; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Refresh();
    void Sway();

    kiln::Ref<Inventory<Brick>> stack;
    std::vector<kiln::Ref<Brick>> carried;  ///< as of the last change
    std::vector<kiln::Ref<Brick>> hidden;
    float shownTop = 0;  ///< world height of the shown column above the base
    kiln::Quat uprightRotation = kiln::QuatIdentity;  ///< the stack's own turn, untilted
    kiln::Vec2 lean{0}, leanSpeed{0};  ///< degrees the top is tipped towards (world x, z)
    kiln::Vec3 lastAt{0};
    bool placed = false;
};
