#pragma once

#include "kiln/motion/AgentMovement.h"

/// `CustomerCharacter`: the navigation agent that walks a customer; adds nothing of its own.
class CustomerCharacter : public kiln::AgentMovement {
    KILN_OBJECT(CustomerCharacter, kiln::AgentMovement)
};
