#pragma once

#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"

/// `FallGuard`: level glue on the player's character, the last guard behind the level's
/// border. A character that has fallen below `lowestHeight` (through a gap in the border, or
/// pushed out) is put back on the level's start point, standing still, with a warning. The
/// start point is `startPoint` when the author names one, else where the character stood when
/// it woke in the level.
class FallGuard : public kiln::Component {
    KILN_OBJECT(FallGuard, kiln::Component)
public:
    float lowestHeight = -5.0f;  ///< world height (units) below which the character has fallen
    kiln::Ref<kiln::Transform> startPoint;  ///< where it goes back to; none: where it woke

    void Reflect(kiln::FieldVisitor& v) override;

    /// Where a fallen character goes back to.
    kiln::Vec3 StartPosition() const;

protected:
    void Awake() override;
    /// Checked after each frame's moves.
    void LateUpdate() override;

private:
    kiln::Vec3 wokeAt{0, 0, 0};
};
