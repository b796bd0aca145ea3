#pragma once
/// `NavObstacle`: marks the static colliders on its object and below as obstacles of the
/// navigation mesh: the ground under them, and the agent radius around them, is not walkable.

#include "kiln/core/Component.h"

namespace kiln {

class NavObstacle : public Component {
    KILN_OBJECT(NavObstacle, Component)
};

}  // namespace kiln
