#pragma once
/// `PlayerMovement`: the character the player steers. It walks along its movement direction
/// (a world-space vector; its length up to 1 scales the speed, y is ignored), turns to face it,
/// and slows to rest when the direction is zero. Set the direction whenever input changes; the
/// character moves in the physics steps that follow.

#include "kiln/motion/CharacterMovement.h"

namespace kiln {

class PlayerMovement : public CharacterMovement {
    KILN_OBJECT(PlayerMovement, CharacterMovement)
public:
    Vec3 MovementDirection() const { return direction; }
    /// A non-finite direction is refused with an error line; longer than 1 counts as 1.
    void SetMovementDirection(Vec3 worldDirection);

protected:
    Vec3 WantedVelocity(float step) override;

private:
    Vec3 direction{0, 0, 0};
};

}  // namespace kiln
