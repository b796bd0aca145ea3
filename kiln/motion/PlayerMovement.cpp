/*
 * Turns a stored direction into the velocity that CharacterMovement accelerates toward.
 */
#include "kiln/motion/PlayerMovement.h"

#include "kiln/core/Log.h"
#include "kiln/physics/Describe.h"

namespace kiln {

void PlayerMovement::SetMovementDirection(Vec3 worldDirection) {
    if (!IsFinite(worldDirection)) {
        Log::Error("PlayerMovement on '{}': movement direction {} is not finite; it keeps {}",
                   ObjectPath(Owner()), Describe(worldDirection), Describe(direction));
        return;
    }
    // Flattened before measuring, so height doesn't shorten the walk: (3, 4, 0) becomes (1, 0, 0),
    // while (0.5, 0, 0) stays and gives half speed.
    worldDirection.y = 0;
    float length = glm::length(worldDirection);
    direction = length > 1 ? worldDirection / length : worldDirection;
}

Vec3 PlayerMovement::WantedVelocity(float) {
    return direction * speed;
}

}  // namespace kiln
